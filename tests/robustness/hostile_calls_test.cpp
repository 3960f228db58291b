// Gauges that misbehave in their own code: a start-up that never returns, a
// callback that faults, a mouse function that loops, calls that would end the
// process or the thread, a call of a service the host does not offer, writes
// past the services table or the image record the host lent, records made
// unreadable or freed between frames, a module that prints, one that needs a
// DLL that is missing, one that hands a service a pointer it cannot use. Each
// goes through panelhost alone, through --describe --json and beside a healthy
// gauge: the status and message name it and the call, the JSON stays JSON, the
// healthy gauge draws as it does alone, and every run ends within the hang
// limit and a margin. Each in both modes: every module in a runner of its own,
// and all of them in panelhost's own process under the guard (--in-process),
// which contains all of these.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <tuple>
#include <vector>

#include "faulty_gauge.h"
#include "json_reader.h"
#include "png_image.h"
#include "scratch_file.h"
#include "tool_run.h"

namespace {

constexpr double kHangSeconds = 2;
// Wine's start under an emulator on a busy machine, on top of the limit.
constexpr double kMarginSeconds = 40;
const std::string kHangLimit = " --hang-limit 2";
// One click over the fixture's face in each run, so that a mouse function
// runs; the reference run makes its click where no gauge is, for the same frames.
constexpr int kFixtureX = 300;
const std::string kBackground = " --background 203040";

struct HostileCase {
    const char* fixture;
    DWORD status;                   // panelhost's, alone and beside the healthy gauge
    std::vector<std::string> says;  // in what panelhost prints, and in what --describe lists
    bool starts = true;             // its start-up succeeds, so --describe describes it
};

const std::string kService6 = "in the gauge callback, service 6";

const HostileCase kCases[] = {
    {"faulty_entry_hang",
     1,
     {"faulty_entry_hang.gau: its entry point failed: did not return within 2 s from the entry point"},
     false},
    {"faulty_service", 1, {"at faulty_service.gau+0x", kService6}},
    {"faulty_mouse_loop",
     1,
     {"did not return within 2 s from the mouse function of mouse area 1 (box 0, 0, 120 x 60)"}},
    {"faulty_abort", 1, {"stopped: called abort at faulty_abort.gau+0x", kService6}},
    {"faulty_assert", 1, {"stopped: failed an assertion, 'Zero == Seven' (", "at faulty_assert.gau+0x", kService6}},
    {"faulty_exit", 1, {"stopped: called exit(3) at faulty_exit.gau+0x", kService6}},
    {"faulty_underscore_exit", 1, {"stopped: called _exit(4) at faulty_underscore_exit.gau+0x", kService6}},
    {"faulty_exit_process", 1, {"stopped: called ExitProcess(5) at faulty_exit_process.gau+0x", kService6}},
    {"faulty_terminate",
     1,
     {"stopped: called TerminateProcess on the host's process at faulty_terminate.gau+0x", kService6}},
    {"faulty_exit_thread", 1, {"stopped: called ExitThread(7) at faulty_exit_thread.gau+0x", kService6}},
    {"faulty_unoffered",
     1,
     {"stopped: called services position 30, which this host does not offer at faulty_unoffered.gau+0x", kService6}},
    {"faulty_prints", 0, {fixture::faulty::kPrintedLine}},
    {"faulty_needs_helper", 1, {"faulty_needs_helper.gau: needs absent_helper.dll, which was not found"}, false},
    // Past the end of a record the host lent is no memory: the module faults in its own code.
    {"faulty_past_services", 1, {"stopped: access violation writing 0x", "at faulty_past_services.gau+0x", kService6}},
    {"faulty_past_image", 1, {"stopped: access violation writing 0x", "at faulty_past_image.gau+0x", kService6}},
    // Records the module's code made unreadable or freed between frames: the host's reading is guarded too.
    {"escape_no_access", 1, {"stopped: access violation writing 0x", "in the host's handling of the module's records"}},
    {"escape_frees_itself",
     1,
     {"stopped: access violation writing 0x", "in the host's handling of the module's records"}},
    // The fault lies in the host's code, but the service and the module's call of it are named.
    {"passes_bad_pointer",
     1,
     {"stopped: access violation reading 0x00000024 (0xC0000005) in the host's look up variable (services "
      "position 40), called at passes_bad_pointer.gau+0x",
      "during the gauge callback, service 6"}},
};

std::string Fixture(const HostileCase& c) { return std::string("fixtures/") + c.fixture + ".gau"; }

struct TimedRun {
    test::ToolRun run;
    double seconds = 0;
};

// How panelhost runs the modules: "" in runners, or " --in-process".
using Mode = const char*;

TimedRun Panelhost(const std::string& arguments, Mode mode, bool errors_apart = false) {
    ULONGLONG started = GetTickCount64();
    TimedRun timed{test::RunTool("panelhost", arguments + kHangLimit + mode, "", errors_apart)};
    timed.seconds = (GetTickCount64() - started) / 1000.0;
    EXPECT_LT(timed.seconds, kHangSeconds + kMarginSeconds) << "panelhost " << arguments;
    return timed;
}

void ExpectSays(const std::string& text, const HostileCase& c) {
    for (const std::string& part : c.says) EXPECT_NE(text.find(part), std::string::npos) << part << "\nin:\n" << text;
}

class HostileGauge : public testing::TestWithParam<std::tuple<HostileCase, Mode>> {
protected:
    const HostileCase& c = std::get<0>(GetParam());
    Mode mode = std::get<1>(GetParam());
};

TEST_P(HostileGauge, AloneIsNamedAndTheRunEnds) {
    test::ScratchFile picture("hostile_alone", ".png");
    TimedRun alone = Panelhost(Fixture(c) + " -c 10,10 -o " + picture.path(), mode);
    EXPECT_EQ(alone.run.status, c.status) << alone.run.output;
    ExpectSays(alone.run.output, c);
}

TEST_P(HostileGauge, DescribeListsItAndPrintsJsonAlone) {
    TimedRun described = Panelhost("--describe --json " + Fixture(c), mode, true);
    EXPECT_EQ(described.run.status, c.status) << described.run.output << described.run.errors;
    EXPECT_EQ(described.run.output.find(fixture::faulty::kPrintedLine), std::string::npos)
        << "what the gauge printed reached the standard output";
    if (!c.starts) {
        EXPECT_EQ(described.run.output, "") << "nothing to describe, yet something was printed";
        ExpectSays(described.run.errors, c);
        return;
    }
    test::Json json;
    std::string error;
    ASSERT_TRUE(test::JsonParser(described.run.output).Parse(&json, &error)) << error;
    const test::Json& stopped = json["run"]["stopped"];
    ASSERT_EQ(stopped.size(), c.status == 0 ? 0u : 1u) << described.run.output;
    if (c.status != 0) ExpectSays("stopped: " + stopped[0].text, c);
}

// The healthy gauge's pixels beside the misbehaving one are those it draws
// alone, after the same frames.
TEST_P(HostileGauge, BesideAHealthyGaugeLeavesItsPictureAlone) {
    test::ScratchFile reference("hostile_reference", ".png"), picture("hostile_beside", ".png");
    test::ScratchFile layout(
        "hostile_beside", ".ini",
        "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\n" + Fixture(c) + ", " + std::to_string(kFixtureX) + ", 0\n");
    TimedRun healthy = Panelhost("modules/KAVORN_CHT.gau -c 2000,2000 -o " + reference.path() + kBackground, mode);
    ASSERT_EQ(healthy.run.status, 0u) << healthy.run.output;
    TimedRun beside =
        Panelhost(layout.path() + " -c " + std::to_string(kFixtureX + 10) + ",10 -o " + picture.path() + kBackground, mode);
    EXPECT_EQ(beside.run.status, c.status) << beside.run.output;
    ExpectSays(beside.run.output, c);
    if (std::string(c.fixture) == "faulty_needs_helper") return;  // a module that does not load ends the run undrawn

    test::Png alone = test::ReadPng(reference.path()), drawn = test::ReadPng(picture.path());
    ASSERT_GT(alone.width, 0);
    ASSERT_LE(alone.width, kFixtureX);
    ASSERT_GE(drawn.height, alone.height);
    int differing = 0;
    for (int y = 0; y < alone.height; ++y)
        for (int x = 0; x < alone.width; ++x) differing += drawn.word(x, y) != alone.word(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the healthy gauge that differ from its picture alone";
}

INSTANTIATE_TEST_SUITE_P(EachMisbehaviour, HostileGauge,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values(Mode(""), Mode(" --in-process"))),
                         [](const testing::TestParamInfo<std::tuple<HostileCase, Mode>>& info) {
                             return std::string(std::get<0>(info.param).fixture) +
                                    (*std::get<1>(info.param) ? "_in_process" : "_in_runners");
                         });

}  // namespace
