/*
 * Turns a batch file into runs ready to be called, without making one. ReadBatchFile splits the
 * lines, read_line turns each into a run, and what it prints meanwhile is captured and said again
 * with the line's place. A wrong line does not end the reading: its entry stays with a null run,
 * which the caller must test for before calling.
 */
#include "batch.h"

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

host::Result<std::vector<BatchEntry>> ReadBatch(const std::string& path, const ReadLine& read_line,
                                                const std::string& tool) {
    host::Result<std::vector<BatchLine>> lines = ReadBatchFile(path);
    if (!lines) return std::move(lines).error();
    std::vector<BatchEntry> entries;
    for (const BatchLine& line : *lines) {
        // The reference holds only until the next entry is added, as the vector may then move.
        BatchEntry& entry = entries.emplace_back(BatchEntry{path + ":" + std::to_string(line.number) + ": ", nullptr});
        if (!line.arguments)
            host::ToolMessages(tool).BadCommandLine(entry.place + line.arguments.message());
        else
            SayAt(entry.place, Captured([&] { entry.run = read_line(*line.arguments); }), tool);
    }
    return entries;
}
