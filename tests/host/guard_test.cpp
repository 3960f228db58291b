// A gauge that faults or hangs in any kind of call, placed beside real
// gauges: it is stopped and named with the call and the place, it gets no
// further calls, not even its unloading, its place is drawn crossed out, and
// the real gauges run and draw exactly as they would without it. A call that
// only takes its time is waited for, and every call runs with the caller's
// floating-point settings.
#include <gtest/gtest.h>
#include <intrin.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "canvas.h"
#include "faulty_gauge.h"
#include "loaded_module.h"
#include "panel.h"
#include "record_reader.h"
#include "result_assertion.h"
#include "scratch_file.h"

namespace {

enum class Action { kLoad, kStart, kFrame, kClick };

struct FaultCase {
    const char* fixture;
    Action action;     // the first step in which the fixture fails
    const char* says;  // what the report names as the call
    bool hangs = false;
};

const FaultCase kFaultCases[] = {
    {"faulty_entry", Action::kLoad, "its entry point failed"},
    {"faulty_start", Action::kStart, "in the gauge callback, service 10"},
    {"faulty_service", Action::kFrame, "in the gauge callback, service 6"},
    {"faulty_mouse", Action::kClick, "in the mouse function of mouse area 1 (box 0, 0, 120 x 60)"},
    {"faulty_routine", Action::kFrame, "in the update routine"},
    {"faulty_divide", Action::kFrame, "in the update callback of element 1 (icon)"},
    {"faulty_loop", Action::kFrame, "did not return within 2 s from the gauge callback, service 6", true},
    {"faulty_recursion", Action::kFrame, "stack overflow"},
    {"faulty_breakpoint", Action::kFrame, "breakpoint (0x80000003)"},
    // The host's own process, through the pseudo-handle or a real handle to it.
    {"faulty_terminate", Action::kFrame, "called TerminateProcess on the host's process"},
    {"faulty_terminate_opened", Action::kFrame, "called TerminateProcess on the host's process"},
    {"faulty_terminate_duplicated", Action::kFrame, "called TerminateProcess on the host's process"},
};

constexpr int kFixtureX = 300, kFixtureY = 0;
constexpr int kFixtureBelow = 140;  // nothing else stands right of x 300 above this
constexpr double kHangSeconds = 2;
constexpr uint32_t kPanelColour = 0xFF404040;
constexpr uint32_t kMarkFrame = 0xFF2828FF;  // the stopped mark's red frame, premultiplied RGBA

// This machine may run 32-bit programs under QEMU's user-mode emulator,
// which cannot hand a stack overflow to the program: the process dies.
bool RunsUnderQemu() {
    return GetFileAttributesA("Z:\\proc\\sys\\fs\\binfmt_misc\\qemu-i386") != INVALID_FILE_ATTRIBUTES;
}

// The real gauges, and optionally the fixture, through the same steps.
struct PanelRun {
    host::Host host;
    host::Panel panel{host};
    bool with_fixture;

    PanelRun(const char* fixture) : with_fixture(fixture != nullptr) {
        host.pass_sounds_on = false;
        host.guard().set_hang_seconds(kHangSeconds);
        EXPECT_TRUE(test::Ok(panel.Place(test::ModulePath("KAVORN_CHT"), 0, 0, 0, 0)));
        EXPECT_TRUE(test::Ok(panel.Place(test::ModulePath("XPDR_ORNAK"), 0, 150, 0, 0)));
        if (fixture) {
            // One whose entry point fails is placed as a stopped gauge.
            host::Status placed = panel.Place(test::ModulePath(fixture, "fixtures"), kFixtureX, kFixtureY, 0, 0);
            EXPECT_TRUE(placed.ok() || placed.error().gauge_stopped()) << placed.message();
        }
    }

    void Steps() {
        panel.Start();
        panel.Frame();
        panel.Click(kFixtureX + 10, kFixtureY + 10, kLeftClick);  // over the fixture only
        panel.Click(60, 200, kLeftClick);                         // the transponder's mode knob
        host.variables().SetReal(146, 480);
        for (int i = 0; i < 3; ++i) panel.Frame();
    }

    host::Canvas Draw() {
        host::Canvas canvas;
        canvas.Reset(460, 280, kPanelColour);
        panel.Draw(canvas);
        return canvas;
    }
};

struct Outcome {
    std::vector<std::string> stopped;
    std::vector<uint32_t> key_events;
    host::Canvas canvas;
};

Outcome RunPanel(const char* fixture) {
    PanelRun run(fixture);
    run.Steps();
    Outcome outcome{run.host.stopped(), {}, run.Draw()};
    for (const host::KeyEvent& e : run.host.key_events()) outcome.key_events.push_back(e.id);
    return outcome;
}

class StoppedGauge : public testing::TestWithParam<FaultCase> {};

TEST_P(StoppedGauge, IsNamedAndTheOthersRunAsWithoutIt) {
    const FaultCase& c = GetParam();
    if (std::string(c.fixture) == "faulty_recursion" && RunsUnderQemu())
        GTEST_SKIP() << "32-bit programs run under QEMU here, which ends a program whose stack overflows";

    // One after the other: a module loaded twice at once would share its state.
    Outcome alone = RunPanel(nullptr), beside = RunPanel(c.fixture);

    ASSERT_EQ(beside.stopped.size(), 1u);
    const std::string& report = beside.stopped[0];
    EXPECT_NE(report.find(std::string(c.fixture) + ".gau"), std::string::npos) << report;
    EXPECT_NE(report.find(c.says), std::string::npos) << report;
    if (c.action != Action::kLoad) {
        EXPECT_NE(report.find("gauge \"faulty gauge\" stopped"), std::string::npos) << report;
    }
    if (!c.hangs) {
        EXPECT_NE(report.find(std::string(c.fixture) + ".gau+0x"), std::string::npos) << report;
    }
    // The real gauges never knew.
    EXPECT_TRUE(alone.stopped.empty());
    EXPECT_EQ(beside.key_events, alone.key_events) << "the fixture's own click got through, or a real gauge's was lost";

    const host::Canvas& expected = alone.canvas;
    const host::Canvas& drawn = beside.canvas;
    int differing = 0;
    for (int y = 0; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) {
            bool in_fixture = x >= kFixtureX && y < kFixtureBelow;
            if (!in_fixture && drawn.at(x, y) != expected.at(x, y)) ++differing;
        }
    EXPECT_EQ(differing, 0) << "pixels of the real gauges that differ from a run without " << c.fixture;
    EXPECT_EQ(drawn.at(kFixtureX, kFixtureY), kMarkFrame) << "the stopped gauge's place is not marked";
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfCall, StoppedGauge, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.fixture); });

// The panel's frame runs its gauges as one unit: a gauge that fails in it
// is stopped and named as if it had run alone, and every gauge after it
// still gets that frame. The probe reports each frame it gets.
TEST(StoppedGauge, TheFrameGoesOnAtTheNextGauge) {
    const struct {
        const char* what;
        std::vector<const char*> fixtures;  // placement order
    } cases[] = {
        {"a fault before the last gauge", {"faulty_service", "float_state_probe"}},
        {"a fault between two gauges", {"float_state_probe", "faulty_divide", "float_state_probe"}},
        {"two faults in a row", {"faulty_routine", "faulty_breakpoint", "float_state_probe"}},
        {"a hang", {"faulty_loop", "float_state_probe"}},
    };
    auto says = [](const std::string& fixture) {
        for (const FaultCase& c : kFaultCases)
            if (fixture == c.fixture) return std::string(c.says);
        return std::string();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::Host host;
        host.pass_sounds_on = false;
        host.guard().set_hang_seconds(kHangSeconds);
        host::Panel panel(host);
        for (size_t i = 0; i < c.fixtures.size(); ++i)
            ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath(c.fixtures[i], "fixtures"), int(i) * 130, 0, 0, 0)));
        panel.Start();
        ASSERT_TRUE(host.stopped().empty()) << host.stopped()[0];
        host.ClearLogs();
        panel.Frame();

        std::vector<std::string> failing;
        size_t probes = 0;
        for (const char* fixture : c.fixtures) {
            if (says(fixture).empty())
                ++probes;
            else
                failing.push_back(fixture);
        }
        ASSERT_EQ(host.stopped().size(), failing.size());
        for (size_t i = 0; i < failing.size(); ++i) {
            const std::string& report = host.stopped()[i];
            EXPECT_NE(report.find(failing[i] + ".gau: gauge \"faulty gauge\" stopped"), std::string::npos) << report;
            EXPECT_NE(report.find(says(failing[i])), std::string::npos) << report;
        }
        size_t probe_frames = 0;
        for (const host::KeyEvent& e : host.key_events()) probe_frames += e.id == fixture::faulty::kControlWordEvent;
        EXPECT_EQ(probe_frames, probes) << "frames the gauges placed after a failing one got";
        for (size_t i = 0; i < panel.size(); ++i)
            EXPECT_EQ(panel.gauge(i).stopped(), !says(c.fixtures[i]).empty()) << "gauge " << i + 1;
    }
}

// The module alone on a panel, started and run a frame: what was stopped.
std::vector<std::string> StoppedAfterOneFrame(const std::string& module) {
    host::Host host;
    host.pass_sounds_on = false;
    host::Panel panel(host);
    EXPECT_TRUE(test::Ok(panel.Place(module, 0, 0, 0, 0)));
    panel.Start();
    panel.Frame();
    return host.stopped();
}

// A report names an element by the number --describe gives it.
TEST(StoppedGauge, NamesTheElementAsDescribeNumbersIt) {
    const std::string path = test::ModulePath("faulty_divide", "fixtures");
    host::Result<host::ModuleDescription> described = host::ReadRecordsOnly(path);
    ASSERT_TRUE(described) << described.message();
    int icon = -1;
    for (const host::ElementDescription& e : described->elements)
        if (e.kind == kIcon) icon = e.index;
    ASSERT_GE(icon, 0) << "the fixture has an icon";
    std::vector<std::string> stopped = StoppedAfterOneFrame(path);
    ASSERT_EQ(stopped.size(), 1u);
    const std::string named = "in the update callback of element " + std::to_string(icon) + " (icon)";
    EXPECT_NE(stopped[0].find(named), std::string::npos) << named << "\nin: " << stopped[0];
}

// A module whose file name is not ASCII is named as it is where it faulted.
TEST(StoppedGauge, IsNamedInAnyScript) {
    char temporary[MAX_PATH];
    ASSERT_TRUE(GetTempPathA(sizeof temporary, temporary));
    // Outside the build folder: a stopped module stays loaded, and its file with it.
    test::ScratchFolder folder("guard_仪表_é", temporary);
    ASSERT_TRUE(folder.made());
    const std::string module = folder.path() + "\\faulty_仪表_é.gau";
    ASSERT_TRUE(
        CopyFileW(host::Wide(test::ModulePath("faulty_divide", "fixtures")).c_str(), host::Wide(module).c_str(), FALSE))
        << GetLastError();
    std::vector<std::string> stopped = StoppedAfterOneFrame(module);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_NE(stopped[0].find("at faulty_仪表_é.gau+0x"), std::string::npos) << stopped[0];
}

// Once stopped, a module is called no more: not for frames, clicks or
// restarts.
TEST(StoppedGauge, GetsNoFurtherCalls) {
    host::Host host;
    host.pass_sounds_on = false;
    host::Panel panel(host);
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("faulty_service", "fixtures"), 0, 0, 0, 0)));
    panel.Start();
    panel.Frame();
    ASSERT_TRUE(panel.gauge(0).stopped());
    host.record_calls = true;
    host.ClearLogs();
    panel.Frame();
    EXPECT_FALSE(panel.Click(10, 10, kLeftClick));
    panel.gauge(0).Start();
    panel.gauge(0).in_process()->Service(10);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(host.key_events().empty());
    EXPECT_EQ(host.stopped().size(), 1u) << "a stopped gauge is reported once";
}

// A module that runs on is unloaded through its entry point when its panel
// goes; a stopped one is left loaded, its entry point never called again.
TEST(StoppedGauge, IsNotUnloaded) {
    const struct {
        const char* fixture;
        bool stopped;
    } cases[] = {{"faulty_service", true}, {"faulty_mouse", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        host::Host host;
        host.pass_sounds_on = false;
        {
            host::Panel panel(host);
            ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath(c.fixture, "fixtures"), 0, 0, 0, 0)));
            panel.Start();
            panel.Frame();
            ASSERT_EQ(panel.gauge(0).stopped(), c.stopped);
        }
        size_t unloads = 0;
        for (const host::KeyEvent& e : host.key_events()) unloads += e.id == fixture::faulty::kUnloadedEvent;
        EXPECT_EQ(unloads, c.stopped ? 0u : 1u);
    }
}

// The host's thread keeps its floating-point settings whatever the gauge left
// behind on the thread its calls ran on.
TEST(StoppedGauge, LeavesTheHostsFloatingPointAlone) {
    uint16_t before = 0, after = 0;
    asm volatile("fnstcw %0" : "=m"(before));
    uint16_t single = (before & ~0x300) | 0x000;  // 24-bit precision, as a 3D renderer may leave it
    asm volatile("fldcw %0" : : "m"(single));
    { EXPECT_EQ(RunPanel("faulty_divide").stopped.size(), 1u); }
    asm volatile("fnstcw %0" : "=m"(after));
    asm volatile("fldcw %0" : : "m"(before));
    EXPECT_EQ(after, single);
}

struct FloatSettings {
    uint16_t x87;
    uint32_t mxcsr;
};

FloatSettings Current() {
    FloatSettings now;
    asm volatile("fnstcw %0\n\tstmxcsr %1" : "=m"(now.x87), "=m"(now.mxcsr));
    return now;
}

std::string Hex(uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", unsigned(word));
    return text;
}

void Load(const FloatSettings& settings) {
    asm volatile("fldcw %0\n\tldmxcsr %1" : : "m"(settings.x87), "m"(settings.mxcsr));
}

// Each call runs with the x87 control word and MXCSR of the thread that
// makes it, whatever the thread it runs on had before, as x87 code in a
// gauge relies on.
TEST(GuardedCall, RunsWithTheCallersFloatingPointSettings) {
    const struct {
        const char* what;
        FloatSettings settings;
    } cases[] = {
        {"24-bit precision, denormals flushed to zero", {0x007F, 0x9F80}},
        {"64-bit precision rounding down, SSE rounding toward zero", {0x077F, 0x7F80}},
        {"a fresh thread's", {0x027F, 0x1F80}},
        {"53-bit precision rounding up, SSE rounding up", {0x0A7F, 0x5F80}},
    };
    host::Host host;
    host.pass_sounds_on = false;
    host::Panel panel(host);
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("float_state_probe", "fixtures"), 0, 0, 0, 0)));
    panel.Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.ClearLogs();
        FloatSettings own = Current();
        Load(c.settings);
        panel.Frame();
        Load(own);
        std::vector<std::string> seen;
        for (const host::KeyEvent& e : host.key_events())
            if (e.id == fixture::faulty::kControlWordEvent || e.id == fixture::faulty::kMxcsrEvent)
                seen.push_back(Hex(uint32_t(e.value)));
        EXPECT_EQ(seen, (std::vector<std::string>{Hex(c.settings.x87), Hex(c.settings.mxcsr)}))
            << "the x87 control word and the MXCSR the gauge saw";
    }
    EXPECT_TRUE(host.stopped().empty());
}

// A call that takes its time but returns within the limit is waited for.
TEST(HangLimit, ACallThatReturnsWithinItIsNotAHang) {
    ASSERT_LT(fixture::faulty::kSlowMilliseconds * 4, kHangSeconds * 1000);
    host::Host host;
    host.pass_sounds_on = false;
    host.guard().set_hang_seconds(kHangSeconds);
    host::Panel panel(host);
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("slow_service", "fixtures"), 0, 0, 0, 0)));
    panel.Start();
    for (int i = 0; i < 2; ++i) panel.Frame();
    EXPECT_TRUE(host.stopped().empty()) << host.stopped()[0];
    size_t done = 0;
    for (const host::KeyEvent& e : host.key_events()) done += e.id == fixture::faulty::kSlowDoneEvent;
    EXPECT_EQ(done, 2u);
}

// Each side watches briefly for the other's answer only when it came soon
// last time: after a long call, or a long gap between frames as a window
// leaves at 18 frames a second, neither spins, and no processor is kept busy
// in between. Measured as the share of the run's time-stamp cycles the guard
// counts as spent watching; the pause between frames is the gap under test.
TEST(GuardSpin, StaysShortAfterALongCallOrALongGap) {
    const struct {
        const char* what;
        const char* module;
        const char* folder;
        DWORD gap_milliseconds;
    } cases[] = {
        {"a long gap between frames", "KAVORN_CHT", "modules", 1000 / 18},
        {"a long call every frame", "slow_service", "fixtures", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::Host host;
        host.pass_sounds_on = false;
        host.guard().set_hang_seconds(kHangSeconds);
        host::Panel panel(host);
        ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath(c.module, c.folder), 0, 0, 0, 0)));
        panel.Start();
        panel.Frame();
        const uint32_t spun_before = host.guard().spun_kilocycles();
        const uint64_t began = __rdtsc();
        for (int frame = 0; frame < 8; ++frame) {
            if (c.gap_milliseconds) Sleep(c.gap_milliseconds);
            panel.Frame();
        }
        const uint64_t spun = uint64_t(host.guard().spun_kilocycles() - spun_before) * 1024, run = __rdtsc() - began;
        EXPECT_TRUE(host.stopped().empty());
        // A spin that loses its processor counts the time it waited for it
        // back: a loaded machine adds a little, a spin that lasts the gap most.
        EXPECT_LT(spun, run / 4) << spun << " of the run's " << run << " cycles spent watching";
    }
}

}  // namespace
