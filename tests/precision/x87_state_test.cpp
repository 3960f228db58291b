// Every routine, callback and mouse function of each module, run through the
// host at each x87 precision: none may change the host's control word or
// leave anything on the x87 stack.
#include <gtest/gtest.h>

#include <string>

#include "built_gauges.h"
#include "loaded_module.h"
#include "x87_precision.h"

namespace {

using namespace test;

// Drives each module through a whole life at each precision: its own routines, start, frames,
// clicks, a last frame and shutdown. Every stage goes through the step helper, which runs it in a
// RunAtPrecision call of its own. The mouse areas are looked up only after the start, because a
// first-generation module hands them over in a host call. The module's generation also decides
// whether a query or service 3 is run.
constexpr uint32_t kChildArea = 2;
constexpr size_t kAreaSize = 0x2c;
constexpr uint32_t kClickKinds[] = {kLeftClick, kRightClick, kMiddleClick, kLeftDrag};

// The mouse-area list the host holds: the header's in the second
// generation, the one the install routine handed over in the first.
const uint8_t* MouseAreas(LoadedModule& loaded) {
    Raw header = loaded.header();
    if (header.u32(0x00) == 0x320) return header.ptr(0x50);
    for (const host::ServiceCall& call : loaded.host.calls())
        if (call.position == 32) return reinterpret_cast<const uint8_t*>(uintptr_t(call.args.at(0)));
    // Reached when no call at position 32 was logged; the caller asserts on the null before
    // walking the list.
    return nullptr;
}

class X87StateKept : public ::testing::TestWithParam<std::string> {};

TEST_P(X87StateKept, ByEveryRoutineAtEveryPrecision) {
    for (const Precision& precision : kPrecisions) {
        SCOPED_TRACE(precision.name);
        // A fresh module and gauge for each precision, so no state carries over from the one
        // before.
        LoadedModule loaded{GetParam()};
        host::PlacedGauge gauge{loaded.host, *loaded.module};
        // The trace names the stage, so a failure reported during the run shows which routine
        // caused it.
        auto step = [&](const std::string& what, auto run) {
            SCOPED_TRACE(what);
            RunAtPrecision(precision, run);
        };
        Raw linkage = loaded.linkage();
        for (size_t routine : {0x04, 0x08})
            step("module routine", [&] { reinterpret_cast<void(__stdcall*)()>(linkage.ptr(routine))(); });
        step("start", [&] { gauge.Start(); });
        const bool first_generation = loaded.header().u32(0x00) == 0x262;
        if (first_generation) step("query", [&] { gauge.Query(); });
        for (int i = 0; i < 3; ++i) step("frame", [&] { gauge.Frame(); });

        const uint8_t* areas = MouseAreas(loaded);
        ASSERT_NE(areas, nullptr);
        int attempts = 0, clicked = 0;
        // The list has no count: it ends at the record whose first word is 0.
        for (Raw area(areas); area.u32(0x00) != 0; area = Raw(area.base + kAreaSize)) {
            if (area.u32(0x00) != kChildArea) continue;
            // Aims at the middle of the area: left 10 and width 21 give x = 10 + 10 = 20.
            const int x = area.s32(0x04) + area.s32(0x0c) / 2, y = area.s32(0x08) + area.s32(0x10) / 2;
            // The word at 0x1c is a mask of click kinds, so an area that takes both left and right
            // clicks makes two attempts.
            for (uint32_t kind : kClickKinds)
                if (area.u32(0x1c) & kind) {
                    ++attempts;
                    step("click at " + std::to_string(x) + "," + std::to_string(y),
                         [&] { clicked += gauge.Click(x, y, kind); });
                }
        }
        // Without this check, clicks that ran no module code would let the test pass unnoticed.
        EXPECT_EQ(clicked, attempts) << "a click in a child area reached no mouse function";
        step("frame after the clicks", [&] { gauge.Frame(); });
        if (!first_generation) step("service 3", [&] { gauge.Service(3); });
        step("shut down", [&] { gauge.Shutdown(); });
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, X87StateKept, ::testing::ValuesIn(test::BuiltGaugeModules()),
                         [](const auto& info) { return info.param; });

}  // namespace
