// gaugecheck as an author runs it: each misbehaving fixture fails the one
// check that names its misbehaviour, with a reason that names it; a
// well-behaved gauge and the five modules pass everything; the list, the
// seed's replay, the JSON and its fields, a determinism failure's pictures,
// blocking routines however reached, each check in a runner of its own (and
// all in one process with --in-process), and the exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "built_gauges.h"
#include "json_reader.h"
#include "tool_run.h"

namespace {

using test::LinesStarting;

std::string ReadAndDelete(const std::string& path) {
    std::ifstream in(std::filesystem::path(host::Wide(path)), std::ios::binary);
    EXPECT_TRUE(in.is_open()) << "no file named " << path;
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    DeleteFileW(host::Wide(path).c_str());
    return text;
}

// The files a determinism failure names as its pictures.
std::vector<std::string> PicturesNamed(const std::string& line) {
    std::vector<std::string> files;
    for (const char* picture : {"-first.png", "-second.png", "-difference.png"}) {
        size_t end = line.find(picture);
        if (end == std::string::npos) continue;
        size_t start = line.rfind(' ', end) + 1;
        files.push_back(line.substr(start, end + std::strlen(picture) - start));
    }
    return files;
}

// One row for each fixture. `check` has to match the failure line's name in full, while `reason`
// may stand anywhere in that line, so a row can quote just the stable part of a message.
struct Misbehaving {
    const char* fixture;
    const char* check;   // the one check it fails
    const char* reason;  // what the failure line must say
};

// Level 9 runs every check with a budget of 1 ms a call, which a gauge that
// makes a system call every frame meets even under an emulator.
const Misbehaving kMisbehaving[] = {
    {"misses_bitmap", "records", "icon image 2 (bitmap 212) does not exist"},
    {"clobbers_ebx", "machine-state", "EBX not kept"},
    {"leaves_x87_value", "machine-state", "1 values on the x87 stack where 0 belongs in the gauge callback, service 6"},
    {"sets_x87_precision", "machine-state", "x87 control word changed"},
    {"sets_sse_rounding", "machine-state", "to toward zero) in the gauge callback, service 6"},
    {"sets_direction", "machine-state", "the direction flag left set in the gauge callback, service 6"},
    {"keeps_stack", "machine-state",
     "ESP came back -4 bytes from where stdcall leaves it (4 bytes of arguments to pop) in the update callback of "
     "element 1 (icon)"},
    {"writes_services", "host-memory", "wrote into the host's services table at position 30"},
    {"leaks_handle", "resources", "kernel handles grew"},
    {"leaks_memory", "resources", "memory"},
    {"reads_the_clock", "determinism", "the pictures differ over "},
    {"sleeps", "real-time", "called Sleep, which can block, in the gauge callback, service 6"},
    {"sleeps_after_click", "real-time", "called Sleep, which can block, in the update callback of element 1 (icon)"},
    {"finds_sleep", "real-time", "called Sleep, which can block, in the update callback of element 1 (icon)"},
    {"passes_bad_pointer", "host-memory",
     "passed an unreadable pointer (0x00000024) to look up variable (services position 40), in the gauge callback, "
     "service 6"},
    {"trusts_values", "hostile-values", "with variable 146 at"},
    {"faults_on_click", "clicks", "at click 12"},
    {"faults_on_restart", "lifecycle", "start 2: the gauge was stopped"},
};

TEST(GaugeCheck, EachMisbehaviourFailsTheCheckThatNamesItAndNoOther) {
    for (const Misbehaving& m : kMisbehaving) {
        SCOPED_TRACE(m.fixture);
        test::ToolRun run =
            test::RunTool("gaugecheck", std::string("fixtures/") + m.fixture + ".gau --level 9 --seed 5");
        EXPECT_EQ(run.status, 1u) << run.output;
        std::vector<std::string> failures = LinesStarting(run.output, "FAIL ");
        ASSERT_EQ(failures.size(), 1u) << run.output;
        EXPECT_EQ(failures[0].rfind(std::string("FAIL ") + m.check + ": ", 0), 0u) << failures[0];
        EXPECT_NE(failures[0].find(m.reason), std::string::npos) << failures[0];
        EXPECT_NE(run.output.find(" 1 failed"), std::string::npos) << run.output;
        for (const std::string& picture : PicturesNamed(failures[0])) DeleteFileW(host::Wide(picture).c_str());
    }
}

// What only a long run shows: a call slow once in 250 frames, a rule first
// broken at the 700th frame; each among more than 1,000 frames timed or judged.
TEST(GaugeCheck, RareAndLateFaultsFailAtTheHighestLevel) {
    const Misbehaving cases[] = {
        {"spikes", "real-time",
         "a spike: 4 of 1002 calls over the budget of 0.200 ms in each of 3 runs (at frames 250, "
         "500, 750, 1000;"},
        {"breaks_state_late", "machine-state",
         "the direction flag left set in the gauge callback, service 6 (broken 303 times, first after frame 700 of "
         "1002)"},
    };
    for (const Misbehaving& m : cases) {
        SCOPED_TRACE(m.fixture);
        test::ToolRun run =
            test::RunTool("gaugecheck", std::string("fixtures/") + m.fixture + ".gau --level 10 --seed 5");
        EXPECT_EQ(run.status, 1u) << run.output;
        std::vector<std::string> failures = LinesStarting(run.output, "FAIL ");
        ASSERT_EQ(failures.size(), 1u) << run.output;
        EXPECT_EQ(failures[0].rfind(std::string("FAIL ") + m.check + ": ", 0), 0u) << failures[0];
        EXPECT_NE(failures[0].find(m.reason), std::string::npos) << failures[0];
    }
}

// What a module leaves running after its unload, or a thread of the host's
// it ends. Resources are left out: a thread left sleeping grows them too.
TEST(GaugeCheck, WhatOutlivesTheModuleFailsTheThreadsCheck) {
    const Misbehaving cases[] = {
        {"leaves_thread", "threads", "after the unload, a thread it started at "},
        {"leaves_timer", "threads", "after the unload, a timer it set at "},
        {"leaves_handler", "threads", "after the unload, an exception handler it added at "},
        {"leaves_filter", "threads", "after the unload, its unhandled-exception filter, set at "},
        {"ends_host_thread", "threads",
         "called TerminateThread on the thread it was called on, which it did not start, in the gauge callback, "
         "service 6"},
    };
    for (const Misbehaving& m : cases) {
        SCOPED_TRACE(m.fixture);
        test::ToolRun run = test::RunTool(
            "gaugecheck", std::string("fixtures/") + m.fixture + ".gau --level 3 --seed 5 --skip resources");
        EXPECT_EQ(run.status, 1u) << run.output;
        std::vector<std::string> failures = LinesStarting(run.output, "FAIL ");
        ASSERT_EQ(failures.size(), 1u) << run.output;
        EXPECT_EQ(failures[0].rfind(std::string("FAIL ") + m.check + ": ", 0), 0u) << failures[0];
        EXPECT_NE(failures[0].find(m.reason), std::string::npos) << failures[0];
    }
}

TEST(GaugeCheck, WellBehavedGaugesPassAtTheHighestLevel) {
    std::vector<std::string> modules = {"fixtures/well_behaved.gau"};
    for (const std::string& built : test::BuiltGaugeModules()) modules.push_back("modules/" + built + ".gau");
    ASSERT_GT(modules.size(), 1u) << "no gauge_modules.txt in the build folder";
    for (const std::string& module : modules) {
        SCOPED_TRACE(module);
        test::ToolRun run = test::RunTool("gaugecheck", module + " --level 10");
        EXPECT_EQ(run.status, 0u) << run.output;
        EXPECT_EQ(LinesStarting(run.output, "PASS ").size(), 10u) << run.output;
        EXPECT_NE(run.output.find("10 passed, 0 failed"), std::string::npos) << run.output;
    }
}

// A blocking routine the module can reach is a note at the lowest level,
// whether imported or found with GetProcAddress; called from a callback only
// after a click, it fails the real-time check at the default level.
TEST(GaugeCheck, BlockingRoutinesAreNamedAtLevelOneAndFailTheDefaultLevel) {
    const struct {
        const char* fixture;
        const char* note;
    } cases[] = {
        {"sleeps_after_click", "NOTE records: imports Sleep, which can block: no frame, click or callback may call"},
        {"finds_sleep", "NOTE records: asks GetProcAddress for Sleep at "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        const std::string module = std::string("fixtures/") + c.fixture + ".gau";
        test::ToolRun low = test::RunTool("gaugecheck", module + " --level 1 --seed 4");
        EXPECT_EQ(low.status, 0u) << low.output;
        EXPECT_EQ(LinesStarting(low.output, c.note).size(), 1u) << low.output;
        std::string path = test::UniqueName(std::string("gaugecheck_") + c.fixture, ".json");
        test::ToolRun standard =
            test::RunTool("gaugecheck", module + " --seed 4 --json " + path +
                                            " --skip records,machine-state,host-memory,resources,threads,determinism");
        EXPECT_EQ(standard.status, 1u) << standard.output;
        std::vector<std::string> failures = LinesStarting(standard.output, "FAIL real-time: called Sleep");
        ASSERT_EQ(failures.size(), 1u) << standard.output;
        EXPECT_NE(failures[0].find("in the update callback of element 1 (icon), at "), std::string::npos)
            << failures[0];
        test::Json json;
        std::string error;
        ASSERT_TRUE(test::JsonParser(ReadAndDelete(path)).Parse(&json, &error)) << error;
        const test::Json& failure = json["modules"][0]["checks"][0];
        EXPECT_EQ(failure["rule"].text, "blocking call");
        EXPECT_EQ(failure["system_routine"].text, "Sleep");
        EXPECT_EQ(failure["call_kind"].text, "element callback");
        EXPECT_EQ(failure["element"].number, 1);
        EXPECT_EQ(failure["module_offset"].type, test::Json::kNumber);
    }
}

// The icon's third image is absent and never selected: a note, not a failure.
TEST(GaugeCheck, AnAbsentImageNeverSelectedIsANote) {
    test::ToolRun run = test::RunTool("gaugecheck", "fixtures/well_behaved.gau --level 1");
    EXPECT_EQ(run.status, 0u) << run.output;
    // `LinesStarting` compares the beginning of a line, so the note may go on after "absent". The
    // size of 1 also requires that it is printed once.
    EXPECT_EQ(LinesStarting(run.output, "NOTE records: element 1 (icon): image bitmap 212 is absent").size(), 1u)
        << run.output;
}

TEST(GaugeCheck, ListNamesEveryCheckWithItsLevel) {
    test::ToolRun all = test::RunTool("gaugecheck", "--list");
    EXPECT_EQ(all.status, 0u);
    test::ToolRun low = test::RunTool("gaugecheck", "--list 2");
    EXPECT_EQ(low.status, 0u);
    const struct {
        const char* name;
        int level;
    } checks[] = {{"records", 1},     {"machine-state", 1}, {"host-memory", 2},    {"resources", 3}, {"threads", 3},
                  {"determinism", 4}, {"real-time", 5},     {"hostile-values", 6}, {"clicks", 7},    {"lifecycle", 8}};
    for (const auto& c : checks) {
        std::vector<std::string> lines = LinesStarting(all.output, c.name + std::string(" "));
        ASSERT_EQ(lines.size(), 1u) << c.name << "\n" << all.output;
        EXPECT_NE(lines[0].find("level " + std::to_string(c.level) + " "), std::string::npos) << lines[0];
        EXPECT_EQ(LinesStarting(low.output, c.name + std::string(" ")).size(), c.level <= 2 ? 1u : 0u) << c.name;
    }
}

// The clicks are drawn from the seed: the same seed, the same clicks and key events.
TEST(GaugeCheck, TheSeedShownReplaysTheRun) {
    // Leaves the clicks check to run alone: the seven checks of levels 1 to 6 are skipped, and
    // lifecycle, at level 8, lies above --level 7.
    const std::string args =
        "modules/XPDR_ORNAK.gau --level 7 --skip records,machine-state,host-memory,resources,"
        "determinism,real-time,hostile-values --seed ";
    test::ToolRun first = test::RunTool("gaugecheck", args + "11");
    test::ToolRun again = test::RunTool("gaugecheck", args + "11");
    test::ToolRun other = test::RunTool("gaugecheck", args + "12");
    EXPECT_NE(first.output.find("seed 11 (replay: gaugecheck modules/XPDR_ORNAK.gau --level 7 --seed 11)"),
              std::string::npos)
        << first.output;
    // The whole PASS line is compared between runs, so it has to say something that depends on the
    // clicks made. If it were cut down to a bare pass, the comparison with seed 12 below would
    // fail.
    std::vector<std::string> clicks = LinesStarting(first.output, "PASS clicks: ");
    ASSERT_EQ(clicks.size(), 1u) << first.output;
    EXPECT_EQ(LinesStarting(again.output, "PASS clicks: "), clicks);
    EXPECT_NE(LinesStarting(other.output, "PASS clicks: "), clicks) << "another seed made the same clicks";
}

// The JSON lands under the name given, in any script, each finding with its fields.
TEST(GaugeCheck, JsonHoldsEveryLineWithItsFields) {
    std::string path = test::UniqueName("gaugecheck_résumé_报告", ".json");
    test::ToolRun run =
        test::RunTool("gaugecheck", "fixtures/sets_direction.gau --level 2 --seed 1 --json \"" + path + "\"");
    EXPECT_EQ(run.status, 1u) << run.output;
    std::string text = ReadAndDelete(path);
    test::Json json;
    std::string error;
    ASSERT_TRUE(test::JsonParser(text).Parse(&json, &error)) << error;
    EXPECT_EQ(json["seed"].number, 1);
    EXPECT_EQ(json["failed"].number, 1);
    EXPECT_EQ(json["passed"].number, 2);
    ASSERT_EQ(json["modules"].items.size(), 1u) << text;
    const test::Json* failure = nullptr;
    for (const test::Json& check : json["modules"][0]["checks"].items)
        if (check["result"].text == "FAIL") failure = &check;
    ASSERT_NE(failure, nullptr) << text;
    const test::Json& f = *failure;
    EXPECT_EQ(f["check"].text, "machine-state");
    EXPECT_EQ(f["rule"].text, "direction flag");
    EXPECT_EQ(f["call_kind"].text, "gauge callback");
    EXPECT_EQ(f["service"].number, 6);
    EXPECT_GE(f["frame"].number, 1);
    EXPECT_EQ(f["seed"].number, 1);
    EXPECT_EQ(f["module_offset"].type, test::Json::kNumber) << text;
    EXPECT_FALSE(f["symbol"].text.empty()) << text;
    EXPECT_NE(f["text"].text.find("the direction flag left set"), std::string::npos) << text;
}

// A gauge that draws how often it was loaded: the failure names the element that
// differs and the pictures saved beside the JSON, which are there.
TEST(GaugeCheck, ADeterminismFailureNamesTheElementAndSavesThePictures) {
    std::string path = test::UniqueName("gaugecheck_déterminisme", ".json");
    test::ToolRun run =
        test::RunTool("gaugecheck", "fixtures/counts_loads.gau --level 4 --seed 2 --json \"" + path +
                                        "\" --skip records,machine-state,host-memory,resources,threads");
    EXPECT_EQ(run.status, 1u) << run.output;
    std::vector<std::string> failures = LinesStarting(run.output, "FAIL determinism: frame ");
    ASSERT_EQ(failures.size(), 1u) << run.output;
    const std::string& line = failures[0];
    EXPECT_NE(line.find("the pictures differ over "), std::string::npos) << line;
    EXPECT_NE(line.find("element 1 (icon) gave "), std::string::npos) << line;
    std::string stem = path.substr(0, path.size() - 5) + "-counts_loads-determinism-frame";
    std::vector<std::string> pictures = PicturesNamed(line);
    EXPECT_EQ(pictures.size(), 3u) << line;
    for (const std::string& file : pictures) {
        EXPECT_EQ(file.rfind(stem, 0), 0u) << file;
        EXPECT_EQ(ReadAndDelete(file).substr(1, 3), "PNG") << file;
    }
    test::Json json;
    std::string error;
    ASSERT_TRUE(test::JsonParser(ReadAndDelete(path)).Parse(&json, &error)) << error;
    for (const test::Json& check : json["modules"][0]["checks"].items) {
        if (check["result"].text != "FAIL") continue;
        EXPECT_EQ(check["rule"].text, "pictures");
        EXPECT_EQ(check["element"].number, 1);
        EXPECT_GE(check["frame"].number, 1);
    }
}

// A gauge stopped in every check fails each in its own runner, with the
// guard's words, and the JSON holds them all; in one process, a stopped
// module stays loaded, so only the first check runs.
TEST(GaugeCheck, EachCheckRunsInAFreshRunnerAndInProcessAStoppedModuleEndsTheChecks) {
    const char* const checks[] = {"records", "machine-state", "host-memory", "resources", "threads"};
    const std::string fault =
        "the gauge was stopped: fixtures/faulty_service.gau: gauge \"faulty gauge\" stopped: access violation "
        "writing 0x00000000 (0xC0000005) at faulty_service.gau+0x";
    std::string path = test::UniqueName("gaugecheck_stopped", ".json");
    test::ToolRun apart = test::RunTool("gaugecheck", "fixtures/faulty_service.gau --level 3 --json " + path);
    EXPECT_EQ(apart.status, 1u) << apart.output;
    std::vector<std::string> failures = LinesStarting(apart.output, "FAIL ");
    ASSERT_EQ(failures.size(), std::size(checks)) << apart.output;
    for (size_t i = 0; i < failures.size(); ++i) {
        EXPECT_EQ(failures[i].rfind(std::string("FAIL ") + checks[i] + ": " + fault, 0), 0u) << failures[i];
        EXPECT_NE(failures[i].find("in the gauge callback, service 6"), std::string::npos) << failures[i];
    }
    EXPECT_NE(apart.output.find("0 passed, 5 failed"), std::string::npos) << apart.output;
    test::Json json;
    std::string error;
    ASSERT_TRUE(test::JsonParser(ReadAndDelete(path)).Parse(&json, &error)) << error;
    EXPECT_EQ(json["failed"].number, 5);
    EXPECT_EQ(json["modules"][0]["checks"][4]["rule"].text, "stopped");
    EXPECT_EQ(json["modules"][0]["checks"][4]["module_offset"].type, test::Json::kNumber);

    test::ToolRun together = test::RunTool("gaugecheck", "fixtures/faulty_service.gau --level 3 --in-process");
    EXPECT_EQ(together.status, 1u) << together.output;
    failures = LinesStarting(together.output, "FAIL ");
    ASSERT_EQ(failures.size(), 1u) << together.output;
    EXPECT_EQ(failures[0].rfind(std::string("FAIL records: ") + fault, 0), 0u) << failures[0];
    EXPECT_EQ(LinesStarting(together.output, "NOTE ").size(), 4u) << together.output;
    EXPECT_EQ(
        LinesStarting(together.output, "NOTE threads: not run: the gauge was stopped in records, and a stopped module "
                                       "stays loaded")
            .size(),
        1u)
        << together.output;
    EXPECT_NE(together.output.find("0 passed, 1 failed"), std::string::npos) << together.output;
}

// A module whose end faults or hangs: in one process the check that unloaded
// it fails (and, the module staying loaded, the next are not run); in
// runners every check fails so (the escaping fixtures' test).
TEST(GaugeCheck, AnUnloadingThatFailsFailsTheCheckInOneProcessToo) {
    const struct {
        const char* fixture;
        const char* says;
    } cases[] = {
        {"escape_detach_fault",
         "FAIL records: the gauge was stopped: fixtures/escape_detach_fault.gau: unloading failed: access violation "
         "writing 0x00000000 (0xC0000005) at escape_detach_fault.gau+0x"},
        {"escape_detach_hang",
         "FAIL records: the gauge was stopped: fixtures/escape_detach_hang.gau: unloading failed: did not return "
         "within 1 s from the entry point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        test::ToolRun run = test::RunTool(
            "gaugecheck", std::string("fixtures/") + c.fixture + ".gau --level 2 --in-process --hang-limit 1");
        EXPECT_EQ(run.status, 1u) << run.output;
        std::vector<std::string> failures = LinesStarting(run.output, "FAIL ");
        ASSERT_EQ(failures.size(), 1u) << run.output;
        EXPECT_EQ(failures[0].rfind(c.says, 0), 0u) << failures[0];
        EXPECT_EQ(LinesStarting(run.output, "NOTE machine-state: not run: the gauge was stopped in records").size(), 1u)
            << run.output;
        EXPECT_NE(run.output.find("0 passed, 1 failed"), std::string::npos) << run.output;
    }
}

// A gauge that hangs in every check: each check's own guard tells the hang
// at the limit asked for, within it and the runner's margin.
TEST(GaugeCheck, AHangFailsEachCheckAtTheHangLimit) {
    constexpr int kChecks = 3;
    // The hang limit and the runner's margin each check, and Wine's start under an emulator on a busy machine.
    constexpr double kMostSeconds = kChecks * (1 + 3) + 40;
    ULONGLONG started = GetTickCount64();
    test::ToolRun run = test::RunTool("gaugecheck", "fixtures/faulty_loop.gau --level 2 --hang-limit 1");
    double seconds = (GetTickCount64() - started) / 1000.0;
    EXPECT_EQ(run.status, 1u) << run.output;
    std::vector<std::string> failures = LinesStarting(run.output, "FAIL ");
    ASSERT_EQ(failures.size(), size_t(kChecks)) << run.output;
    for (const std::string& failure : failures)
        EXPECT_NE(failure.find("did not return within 1 s from the gauge callback, service 6"), std::string::npos)
            << failure;
    EXPECT_LT(seconds, kMostSeconds) << run.output;
}

TEST(GaugeCheck, ExitStatuses) {
    const struct {
        const char* args;
        unsigned status;
        const char* says;
    } cases[] = {
        {"", 2, "name the module to check"},
        {"fixtures/well_behaved.gau --level 11", 2, "--level"},
        {"fixtures/well_behaved.gau --level 0", 2, "--level"},
        {"fixtures/well_behaved.gau --skip records,nope", 2, "no check is named 'nope'"},
        {"fixtures/well_behaved.gau --repeat x", 2, "--repeat"},
        {"--list 12", 2, "--list"},
        {"fixtures/well_behaved.gau fixtures/sets_direction.gau --level 0", 2, "--level"},
        {"fixtures/well_behaved.gau --junit", 2, "--junit"},
        {"--list soon", 2, "--list: level 'soon' is not 1 to 10"},
        {"--list fixtures/well_behaved.gau", 0, "lifecycle"},
        {"fixtures/no_such_module.gau --level 1", 1, "no such file"},
        {"fixtures/well_behaved.gau --level 1 --skip machine-state", 0, "1 passed, 0 failed"},
        {"fixtures/well_behaved.gau --level 1 --in-process", 0, "2 passed, 0 failed"},
        {"fixtures/well_behaved.gau --hang-limit soon", 2, "--hang-limit"},
        {"fixtures/well_behaved.gau --hang-limit 0", 2, "--hang-limit"},
        {"fixtures/well_behaved.gau --expect scenarios --in-process", 2, "leave out"},
        {"--check-runner", 2, "--check-runner: only gaugecheck starts itself so"},
        {"--check-runner --board 1,2,3", 2, "--board: not the board a host starts its children with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        test::ToolRun run = test::RunTool("gaugecheck", c.args);
        EXPECT_EQ(run.status, c.status) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace
