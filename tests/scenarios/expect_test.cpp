// Scenarios run on real modules: expected files written, then compared; a
// picture or text that differs fails with what differs and a difference
// picture; the pictures are panelhost's, byte for byte; and gaugecheck
// --expect fails a module whose bitmap was changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "png_file.h"
#include "png_image.h"
#include "result_assertion.h"
#include "scenario_runner.h"
#include "scratch_file.h"
#include "text_file.h"
#include "tool_run.h"

namespace {

const std::string kSource = SOURCE_DIR;

std::string Bytes(const std::string& path) {
    host::Result<std::string> bytes = host::ReadTextFile(path);
    EXPECT_TRUE(test::Ok(bytes));
    return bytes ? *bytes : std::string();
}

void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(std::filesystem::path(host::Wide(path)), std::ios::binary) << bytes;
}

bool Exists(const std::string& path) { return std::filesystem::exists(std::filesystem::path(host::Wide(path))); }

// A folder of the test's own with subfolders in it, removed whole.
class ScratchTree {
public:
    ScratchTree() : path_(test::UniqueName("scenario_scratch")) {
        std::filesystem::create_directory(std::filesystem::path(host::Wide(path_)));
    }
    ~ScratchTree() {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(host::Wide(path_)), ignored);
    }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

struct Verdicts {
    std::vector<host::StepVerdict> steps;
    host::StepVerdict Named(const std::string& step) const {
        auto found = std::find_if(steps.begin(), steps.end(), [&](const auto& v) { return v.step == step; });
        if (found == steps.end()) ADD_FAILURE() << "no verdict for " << step;
        return found == steps.end() ? host::StepVerdict{} : *found;
    }
};

Verdicts RunScenario(const std::string& module, const std::string& path, bool update) {
    host::Result<host::Scenario> scenario = host::ReadScenario(path);
    EXPECT_TRUE(test::Ok(scenario));
    Verdicts verdicts;
    if (!scenario) return verdicts;
    host::ScenarioRunner runner({.module_path = module, .update = update});
    host::Status ran = runner.Run(*scenario, [&](const host::StepVerdict& v) { verdicts.steps.push_back(v); });
    EXPECT_TRUE(test::Ok(ran));
    return verdicts;
}

// The radio switched on and its COM standby tuned, the CHT needle at the
// two ends: texts, key events and pictures that each step changes.
constexpr char kRadioScenario[] =
    "[step tuned]\nclick = area 2\nclick = area 8\n"
    "[step as-loaded]\n";

TEST(Expect, WrittenThenPassedThenEachDifferenceNamed) {
    ScratchTree scratch;
    const std::string scenario = scratch / "radio.scenario", module = "modules/NAVCOM1_ORNAK.gau";
    Write(scenario, kRadioScenario);

    Verdicts missing = RunScenario(module, scenario, false);
    host::StepVerdict no_files = missing.Named("radio/tuned");
    EXPECT_EQ(no_files.result, host::StepVerdict::kFail);
    EXPECT_NE(no_files.text.find("no expected picture " + scratch.path() + "/radio/tuned.png"), std::string::npos)
        << no_files.text;
    EXPECT_NE(no_files.text.find("--update"), std::string::npos) << no_files.text;

    for (const host::StepVerdict& v : RunScenario(module, scenario, true).steps)
        EXPECT_EQ(v.result, host::StepVerdict::kWritten) << v.step << ": " << v.text;
    EXPECT_EQ(Bytes(scratch / "radio/tuned.txt"),
              "text of element 1: \"118.30\"\n"
              "text of element 2: \"122.75\"\n"
              "text of element 4: \"113.30\"\n"
              "text of element 5: \"110.90\"\n"
              "sound \"sound\\click.wav\", flags 0x20001\n"
              "key event 0x10065 COM standby MHz up, value 0\n");
    for (const host::StepVerdict& v : RunScenario(module, scenario, false).steps)
        EXPECT_EQ(v.result, host::StepVerdict::kPass) << v.step << ": " << v.text;

    // Each step's expected files swapped for the other's: the radio on is
    // expected dark, and the radio as loaded expected lit and tuned.
    std::string tuned_png = Bytes(scratch / "radio/tuned.png"), tuned_txt = Bytes(scratch / "radio/tuned.txt");
    Write(scratch / "radio/tuned.png", Bytes(scratch / "radio/as-loaded.png"));
    Write(scratch / "radio/tuned.txt", Bytes(scratch / "radio/as-loaded.txt"));
    Write(scratch / "radio/as-loaded.txt", tuned_txt);
    Verdicts swapped = RunScenario(module, scenario, false);

    host::StepVerdict tuned = swapped.Named("radio/tuned");
    EXPECT_EQ(tuned.result, host::StepVerdict::kFail);
    for (const std::string& said :
         {std::string("the picture: "), std::string(" pixels differ, within x "),
          std::string("element 2 shows \"122.75\", expected \"121.75\""),
          std::string("key events and sounds differ from number 1 on: 'sound \"sound\\click.wav\", flags 0x20001' "
                      "where nothing was expected (2 here, 0 expected)"),
          "see " + scratch.path() + "/radio/tuned.difference.png, " + scratch.path() + "/radio/tuned.drawn.png and " +
              scratch.path() + "/radio/tuned.drawn.txt"})
        EXPECT_NE(tuned.text.find(said), std::string::npos) << "missing: " << said << "\nin: " << tuned.text;
    EXPECT_EQ(Bytes(scratch / "radio/tuned.drawn.png"), tuned_png);
    EXPECT_EQ(Bytes(scratch / "radio/tuned.drawn.txt"), tuned_txt);
    test::Png difference = test::ReadPng(scratch / "radio/tuned.difference.png");
    EXPECT_EQ(difference.width, 3 * 485 + 2 * 4);
    EXPECT_EQ(difference.height, 147);

    host::StepVerdict loaded = swapped.Named("radio/as-loaded");
    EXPECT_EQ(loaded.result, host::StepVerdict::kFail);
    EXPECT_EQ(loaded.text.find("the picture"), std::string::npos) << "only its text was changed: " << loaded.text;
    EXPECT_NE(loaded.text.find("element 2 shows \"121.75\", expected \"122.75\""), std::string::npos) << loaded.text;
    EXPECT_FALSE(Exists(scratch / "radio/as-loaded.difference.png"));

    // Written again, the step agrees, and what the failure left is gone.
    RunScenario(module, scenario, true);
    EXPECT_EQ(RunScenario(module, scenario, false).Named("radio/tuned").result, host::StepVerdict::kPass);
    EXPECT_FALSE(Exists(scratch / "radio/tuned.difference.png"));
    EXPECT_FALSE(Exists(scratch / "radio/tuned.drawn.txt"));
}

// Each step loads the module afresh in a runner of its own: a step whose
// click stops the gauge fails with what the host said, and the step after
// it runs as any other.
TEST(Expect, AStepThatStopsTheGaugeLeavesTheNextToRun) {
    ScratchTree scratch;
    const std::string scenario = scratch / "faulty.scenario", module = "fixtures/faulty_mouse.gau";
    Write(scenario, "[step clicked]\nclick = area 1\n[step left-alone]\n");
    RunScenario(module, scenario, true);
    Verdicts verdicts = RunScenario(module, scenario, false);
    host::StepVerdict clicked = verdicts.Named("faulty/clicked"), alone = verdicts.Named("faulty/left-alone");
    EXPECT_EQ(clicked.result, host::StepVerdict::kFail);
    EXPECT_NE(clicked.text.find("stopped: access violation writing 0x00000000"), std::string::npos) << clicked.text;
    EXPECT_NE(clicked.text.find("in the mouse function of mouse area 1"), std::string::npos) << clicked.text;
    EXPECT_EQ(alone.result, host::StepVerdict::kPass) << alone.text;
}

// The committed expected pictures are what panelhost draws for the same
// inputs, byte for byte: a scenario pins what a user of panelhost sees.
TEST(Expect, PicturesArePanelhostsByteForByte) {
    struct Case {
        const char* module;
        const char* arguments;
        const char* expected;  // under gauges/
    };
    const Case cases[] = {
        {"LUNDAR_TRIM", "--click 32,10", "trim/scenarios/trim/click-near-top.png"},
        {"KAVORN_CHT", "--set 146=200..450 --frames 10", "cyltemp/scenarios/cht/warming.png"},
        {"XPDR_ORNAK", "--click 60,53 --click 60,53 --click 60,53 --click 116,38 --frames 6",
         "transponder/scenarios/transponder/ident-in-alt.png"},
    };
    for (const Case& c : cases) {
        test::ScratchFile picture("panelhost_picture", ".png");
        test::ToolRun run = test::RunTool("panelhost", "modules/" + std::string(c.module) + ".gau " + c.arguments +
                                                           " --quiet --output " + picture.path());
        ASSERT_EQ(run.status, 0u) << run.output;
        EXPECT_TRUE(Bytes(picture.path()) == Bytes(kSource + "/gauges/" + c.expected))
            << c.module << " " << c.arguments << " is not drawn as " << c.expected;
    }
}

// The module with the pixels of its dial bitmap changed inside the file
// (same size, same headers): every step of its scenario fails, each with a
// difference picture where the message says.
TEST(Expect, ChangedBitmapFailsItsScenarioWithADifferencePicture) {
    std::string module = Bytes("modules/KAVORN_CHT.gau");
    std::string bitmap = Bytes(kSource + "/gauges/cyltemp/art/dial.bmp");
    ASSERT_GT(bitmap.size(), 54u);
    // A bitmap resource is the file without its 14-byte file header.
    std::string resource = bitmap.substr(14);
    size_t at = module.find(resource);
    ASSERT_NE(at, std::string::npos) << "the dial's bitmap is not in the module as its file holds it";
    uint32_t pixels_from = 0;
    std::memcpy(&pixels_from, bitmap.data() + 10, 4);
    size_t pixels = at + pixels_from - 14, length = bitmap.size() - pixels_from;
    for (size_t i = pixels + length / 3; i < pixels + length / 3 + length / 10; ++i) module[i] = char(~module[i]);

    ScratchTree scratch;
    Write(scratch / "KAVORN_CHT.gau", module);
    test::ToolRun run = test::RunTool("gaugecheck", scratch / "KAVORN_CHT.gau" + " --expect " + kSource +
                                                        "/gauges/cyltemp/scenarios --differences " + scratch.path());
    EXPECT_EQ(run.status, 1u) << run.output;
    const std::string expected_step = "FAIL cht/mid-scale: the picture: ";
    size_t line = run.output.find(expected_step);
    ASSERT_NE(line, std::string::npos) << run.output;
    std::string message = run.output.substr(line, run.output.find('\n', line) - line);
    EXPECT_NE(message.find(" pixels differ, within x "), std::string::npos) << message;
    const std::string difference = scratch / "cht/mid-scale.difference.png";
    EXPECT_NE(message.find("see " + difference + ", "), std::string::npos) << message;
    test::Png shown = test::ReadPng(difference);
    EXPECT_EQ(shown.width, 3 * 138 + 2 * 4);
    EXPECT_EQ(shown.height, 138);
    EXPECT_NE(run.output.find("0 passed, 7 failed"), std::string::npos) << run.output;
    // The committed files are left as they were.
    EXPECT_FALSE(Exists(kSource + "/gauges/cyltemp/scenarios/cht/mid-scale.difference.png"));
}

TEST(Expect, CommandLineAndFileErrorsEndWithStatusTwo) {
    ScratchTree scratch, empty;
    Write(scratch / "bad.scenario", "[step a]\nclick = area 2, twice\n");
    struct Case {
        std::string arguments;
        std::string said;
    };
    const Case cases[] = {
        {"modules/KAVORN_CHT.gau --expect " + scratch / "bad.scenario",
         scratch / "bad.scenario" + ":2: click kind 'twice' is not left, right, middle or drag"},
        {"modules/KAVORN_CHT.gau --expect " + scratch / "none.scenario", "none.scenario: no such scenario file"},
        {"modules/KAVORN_CHT.gau --expect " + empty.path(), "holds no scenario"},
        {"modules/KAVORN_CHT.gau --update", "--update goes with --expect SCENARIO"},
        {"modules/KAVORN_CHT.gau --expect " + scratch / "bad.scenario" + " --level 3",
         "--expect runs the scenarios instead of the checks"},
    };
    for (const Case& c : cases) {
        test::ToolRun run = test::RunTool("gaugecheck", c.arguments);
        EXPECT_EQ(run.status, 2u) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.said), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

}  // namespace
