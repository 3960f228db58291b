#include "batch.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "batch_file.h"
#include "command_line.h"
#include "output_to_file.h"

namespace {

// Says again each line that reading a batch line printed, after where the
// batch line is: "TOOL: WHAT" becomes "TOOL: FILE:LINE: WHAT".
void SayAt(const std::string& place, const std::string& said, const std::string& tool) {
    std::stringstream lines(said);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(tool + ": ", 0) == 0) line.erase(0, tool.size() + 2);
        std::fprintf(stderr, "%s: %s%s\n", tool.c_str(), place.c_str(), line.c_str());
    }
}

}  // namespace

int RunBatch(const std::string& path, const ReadLine& read_line, const std::string& tool) {
    const host::ToolMessages say(tool);
    std::vector<BatchLine> lines;
    std::string error;
    if (!ReadBatchFile(path, &lines, &error)) return say.Failed(error);

    auto place = [&](const BatchLine& line) { return path + ":" + std::to_string(line.number) + ": "; };
    std::vector<BatchRun> runs;
    bool all_good = true;
    for (const BatchLine& line : lines) {
        BatchRun run;
        if (!line.unsplit.empty())
            say.BadCommandLine(place(line) + line.unsplit);
        else
            SayAt(place(line), Captured([&] { run = read_line(line.arguments); }), tool);
        all_good = all_good && run;
        runs.push_back(run);
    }
    if (!all_good) return host::kBadCommandLine;

    int worst = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        int status = runs[i]();
        if (status != 0) say.Failed(place(lines[i]) + "the run ended with status " + std::to_string(status));
        worst = std::max(worst, status);
    }
    return worst;
}
