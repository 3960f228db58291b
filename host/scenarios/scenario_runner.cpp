/*
 * Runs a scenario step by step against one module and turns each step's picture and text lines
 * into verdicts, handed to the caller as they come. A step that ran to its end either rewrites its
 * expected files or is compared with them, as the settings choose. Both ways take their paths from
 * the same place, so what an update writes is what a later comparison reads. Files showing a
 * difference are kept apart from the expected ones by their endings, and are cleared when the step
 * agrees or is updated.
 */
#include "scenario_runner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "file_system.h"
#include "path_names.h"
#include "picture_difference.h"
#include "png_file.h"
#include "step_lines.h"
#include "text_file.h"

namespace host {

namespace {

// Going through std::u8string makes the path read the bytes as UTF-8; built from a plain
// std::string it would take them in the platform's narrow encoding, and names beyond ASCII could
// miss their file on Windows.
std::filesystem::path FileSystemPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Path(const std::filesystem::path& path) {
    std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// An empty folder gives the name alone, since "/" in front of it would point at the root instead
// of the current folder.
std::string Joined(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

// Writes the bytes unless the file holds them already; whether it wrote.
Result<bool> WriteIfChanged(const std::string& path, const std::string& bytes) {
    if (Exists(path)) {
        // A file that exists but cannot be read counts as changed, so the write below is tried and
        // its outcome decides.
        Result<std::string> held = ReadTextFile(path);
        if (held && *held == bytes) return false;
    }
    // A folder that could not be made is not reported here: opening the file in it then fails, and
    // the test after the close tells of it.
    std::error_code ignored;
    std::filesystem::create_directories(FileSystemPath(path).parent_path(), ignored);
    std::ofstream file(FileSystemPath(path), std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), std::streamsize(bytes.size()));
    // Closed before the test because the stream buffers: a write that fails only when flushed, as
    // on a full disk, shows in the stream's state only after this.
    file.close();
    if (!file) return Failure(path + ": cannot be written");
    return true;
}

// The expected files of a step, and where it leaves what differs.
struct StepFiles {
    std::string picture, text;
    std::string drawn, drawn_text, difference;
};

StepFiles FilesOf(const Scenario& scenario, const ScenarioStep& step, const std::string& differences_folder) {
    std::string expected = Joined(FolderOf(scenario.path), scenario.name);
    // Without a differences folder the leftovers lie beside the expected files. For a scenario
    // "day" in folder "s" with a step "start", the expected picture is s/day/start.png and the
    // drawn one s/day/start.drawn.png, or out/day/start.drawn.png when the differences folder is
    // "out".
    std::string left = differences_folder.empty() ? expected : Joined(differences_folder, scenario.name);
    return {Joined(expected, step.name + ".png"), Joined(expected, step.name + ".txt"),
            Joined(left, step.name + ".drawn.png"), Joined(left, step.name + ".drawn.txt"),
            Joined(left, step.name + ".difference.png")};
}

// What an earlier run that differed left, gone once the step agrees again.
void RemoveLeftovers(const StepFiles& files) {
    // Removing a file that is not there is no error, and one that cannot be removed stays without
    // changing the verdict.
    std::error_code ignored;
    for (const std::string& path : {files.drawn, files.drawn_text, files.difference})
        std::filesystem::remove(FileSystemPath(path), ignored);
}

// The picture drawn, its text and, when the pictures differ, the difference
// picture, where the step's files say; the files written, for the message.
Result<std::string> KeepWhatDiffers(const StepFiles& files, const std::string& drawn_png,
                                    const std::vector<std::string>& lines, const std::optional<Canvas>& difference) {
    std::string kept;
    // When only the text differs no picture is written, and the message names the text file alone.
    if (difference) {
        if (Result<bool> drawn = WriteIfChanged(files.drawn, drawn_png); !drawn) return std::move(drawn).error();
        if (Status written = WritePng(*difference, files.difference); !written) return std::move(written).error();
        kept = files.difference + ", " + files.drawn + " and ";
    }
    if (Result<bool> text = WriteIfChanged(files.drawn_text, StepText(lines)); !text) return std::move(text).error();
    return kept + files.drawn_text;
}

std::string Summary(const StepRecord& record) {
    return std::to_string(record.picture.width) + " x " + std::to_string(record.picture.height) + " pixels, " +
           std::to_string(record.lines.size()) + (record.lines.size() == 1 ? " line" : " lines") + " of text";
}

}  // namespace

// A file named directly is taken whatever its extension; a folder gives only the scenario files
// directly in it, not those in its subfolders.
Result<std::vector<std::string>> ScenarioFiles(const std::string& file_or_folder) {
    if (!IsFolder(file_or_folder)) {
        if (!Exists(file_or_folder)) return Failure(file_or_folder + ": no such scenario file or folder");
        return std::vector<std::string>{file_or_folder};
    }
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(FileSystemPath(file_or_folder), error)) {
        std::string name = Utf8Path(entry.path().filename());
        if (entry.is_regular_file() && HasExtension(name, kScenarioExtension))
            files.push_back(Joined(file_or_folder, name));
    }
    // Tested before the empty list, because a folder that cannot be opened also yields no entries
    // and would otherwise be reported as holding no scenario.
    if (error) return Failure(file_or_folder + ": cannot be listed: " + error.message());
    if (files.empty()) return Failure(file_or_folder + ": holds no scenario (a file ending in .scenario)");
    // Directory iteration has no set order; sorting makes the scenarios run and report in the same
    // order each time.
    std::sort(files.begin(), files.end());
    return files;
}

// Every step loads the module afresh in a runner of its own, so a step that
// stops the gauge leaves the next to run as any other.
Status ScenarioRunner::Run(const Scenario& scenario, const std::function<void(const StepVerdict&)>& tell) {
    for (const ScenarioStep& step : scenario.steps) {
        std::string name = scenario.name + "/" + step.name;
        Result<StepRecord> record = RunStep(settings_.module_path, step, settings_.hang_seconds);
        // A step that gives no record ends the scenario with an Error, and the steps after it are
        // not run; verdicts already told stand.
        if (!record) return std::move(record).error();
        for (const std::string& warning : record->warnings) tell({name, StepVerdict::kNote, warning});
        if (!record->stopped.empty()) {
            // Skipping the rest here also keeps an update from recording the picture of a stopped
            // gauge as the expected one.
            tell({name, StepVerdict::kFail, record->stopped});
            continue;
        }
        tell(settings_.update ? Update(scenario, step, *record) : Judge(scenario, step, *record));
    }
    return {};
}

StepVerdict ScenarioRunner::Update(const Scenario& scenario, const ScenarioStep& step, const StepRecord& record) {
    std::string name = scenario.name + "/" + step.name;
    StepFiles files = FilesOf(scenario, step, settings_.differences_folder);
    std::string written;
    for (auto [path, bytes] :
         {std::pair{files.picture, EncodePng(record.picture)}, std::pair{files.text, StepText(record.lines)}}) {
        // Bytes are compared here, not pixels, so an expected PNG that was optimised is written
        // again even when it shows the same picture. The picture goes first: if the text then
        // fails, the new picture is already in place.
        Result<bool> wrote = WriteIfChanged(path, bytes);
        if (!wrote) return {name, StepVerdict::kFail, wrote.message()};
        if (*wrote) written += (written.empty() ? "" : " and ") + path;
    }
    RemoveLeftovers(files);
    if (written.empty()) return {name, StepVerdict::kPass, "as expected already (" + Summary(record) + ")"};
    return {name, StepVerdict::kWritten, written + " (" + Summary(record) + ")"};
}

StepVerdict ScenarioRunner::Judge(const Scenario& scenario, const ScenarioStep& step, const StepRecord& record) {
    std::string name = scenario.name + "/" + step.name;
    StepFiles files = FilesOf(scenario, step, settings_.differences_folder);
    // Looked for in this order, so when both are missing the message names the picture.
    for (const std::string& path : {files.picture, files.text})
        if (!Exists(path))
            return {name, StepVerdict::kFail,
                    "no expected " + std::string(path == files.picture ? "picture " : "text ") + path +
                        " (gaugecheck MODULE --expect SCENARIO --update writes the expected files)"};
    Result<std::string> expected_png = ReadTextFile(files.picture);
    Result<std::string> expected_text = ReadTextFile(files.text);
    if (!expected_png) return {name, StepVerdict::kFail, expected_png.message()};
    if (!expected_text) return {name, StepVerdict::kFail, expected_text.message()};

    std::string drawn_png = EncodePng(record.picture), differences;
    std::optional<Canvas> difference_picture;
    // Equal bytes mean equal pictures, so decoding and comparing pixels is left to the case where
    // the files differ.
    if (drawn_png != *expected_png) {
        Result<PngPicture> expected = DecodePng(*expected_png, files.picture);
        if (!expected) return {name, StepVerdict::kFail, expected.message()};
        Result<PngPicture> drawn = DecodePng(drawn_png, "the picture drawn");
        if (!drawn) return {name, StepVerdict::kFail, drawn.message()};
        // The same pixels in a file written another way (an optimised PNG) agree.
        PictureDifference difference = ComparePictures(*expected, *drawn);
        // With no differing pixel both the message and the difference picture stay empty, and the
        // text alone decides the verdict.
        if (difference.pixels) {
            differences = "the picture: " + DescribeDifference(difference, *expected, *drawn);
            difference_picture = DifferencePicture(*expected, *drawn);
        }
    }
    std::string text_difference = StepLinesDifference(StepLines(*expected_text), record.lines);
    if (!text_difference.empty()) differences += (differences.empty() ? "" : "; ") + text_difference;
    if (differences.empty()) {
        RemoveLeftovers(files);
        return {name, StepVerdict::kPass, "as expected (" + Summary(record) + ")"};
    }

    // Cleared before the new files are written: if the last run differed in picture and text and
    // this one only in text, the old difference picture would otherwise remain and mislead.
    RemoveLeftovers(files);
    Result<std::string> kept = KeepWhatDiffers(files, drawn_png, record.lines, difference_picture);
    // Failing to keep the files does not hide the result: the differences are still told, with the
    // reason in brackets.
    if (!kept) return {name, StepVerdict::kFail, differences + " (" + kept.message() + ")"};
    return {name, StepVerdict::kFail, differences + "; see " + *kept};
}

}  // namespace host
