// The five modules under hostile input: loaded together in one host and
// driven at random with fixed seeds, checked after every step (see
// panel_run.h for what is checked).
//
//   robustness_test.exe                 seeds 1 to 8, 30000 steps each
//   robustness_test.exe --steps=2000    the same seeds, 2000 steps each; CTest runs
//                                       each seed alone so (--seed=N --steps=2000)
//   robustness_test.exe --seed=N        replays seed N alone
//   robustness_test.exe --long          seeds 1 to 64, ten times the steps
//   robustness_test.exe --steps=N       N steps for each seed
//
// Run from the build folder, where the modules are in "modules".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "loaded_module.h"
#include "module_memory.h"
#include "panel_run.h"
#include "record_fields.h"
#include "state_cells.h"

namespace {

using namespace test;

struct RunOptions {
    std::vector<uint32_t> seeds{1, 2, 3, 4, 5, 6, 7, 8};
    int steps = 30000;
};

// Filled in by main before the tests start and only read after that.
RunOptions options;

struct Cells {
    TransponderCells transponder;
    RadioCells radio;
};

// The search runs on the first call only, and later callers share its offsets. It has to happen
// inside a running test, because the finders report what they miss as failures of the current
// test.
const Cells& Located() {
    static const Cells cells{LocateTransponderCells(), LocateRadioCells()};
    return cells;
}

TEST(StateCells, EachControlAndServiceMovesItsOwnWord) {
    const Cells& cells = Located();
    const uint32_t transponder[] = {cells.transponder.mode_knob,      cells.transponder.power_state,
                                    cells.transponder.ident_active,   cells.transponder.ident_timer_armed,
                                    cells.transponder.ident_deadline, cells.transponder.reply_lamp,
                                    cells.transponder.code,           cells.transponder.reset_done};
    const uint32_t radio[] = {cells.radio.radio_powered, cells.radio.power_switch, cells.radio.test_pulled,
                              cells.radio.pull25k, cells.radio.reset_done};
    // The two arrays differ in length, so the loop takes a pointer to the first cell of each and
    // picks the matching count by comparing pointers.
    for (const auto* list : {&transponder[0], &radio[0]}) {
        size_t count = list == transponder ? std::size(transponder) : std::size(radio);
        for (size_t i = 0; i < count; ++i) {
            // The finders leave an offset at 0 when they could not settle on a word.
            EXPECT_NE(list[i], 0u) << "cell " << i << " not found";
            // Comparing with earlier entries only is enough to meet each pair once. Two names on
            // one offset would mean that two different actions were credited to the same word.
            for (size_t j = 0; j < i; ++j) EXPECT_NE(list[i], list[j]) << "cells " << j << " and " << i;
        }
    }
}

// The watch the run relies on sees a write anywhere in the records, and
// lets exactly the fields that may change move.
TEST(ModuleMemory, ReportsEveryWriteOutsideTheFieldsThatMayChange) {
    LoadedModule loaded("NAVCOM1_ORNAK");
    ModuleMemory memory(loaded.module->handle());
    std::vector<RawElement> elements = ElementsFrom(loaded.linkage().base);
    // Fatal, because the lines below index into the list and the cases rely on its second element
    // being a string.
    ASSERT_EQ(elements.size(), 10u);
    // Both switchable bits are opened on every element, so the flag cases can show that these two
    // pass while a neighbouring bit in the same word is still reported.
    AllowChangingFields(memory, elements, std::vector<uint32_t>(elements.size(), 0x40000004));
    auto* text = const_cast<uint8_t*>(elements[1].address);
    auto* list = const_cast<uint8_t*>(loaded.header().ptr(0x50));
    auto* failures = const_cast<uint8_t*>(Raw(elements[1].address).ptr(0x2c));
    const struct {
        const char* what;
        uint8_t* address;
        uint32_t bits;
        bool reported;
    } cases[] = {
        {"hidden bit", text + 0x30, 0x40000000, false},
        {"bit 0x4", text + 0x30, 0x4, false},
        {"another image_flags bit", text + 0x30, 0x1, true},
        {"text pointer", text + kStringTextOffset, 0x12345678, false},
        {"source value", text + 0x3c + 0x0c, 0xFFFF, false},
        {"source token", text + 0x3c, 0x1, true},
        {"host work area", text + 0x90, 0xFF, false},
        {"font name", text + 0xf8, 0x20, true},
        {"mouse-area box", list + 0x2c + 0x04, 0x1, true},
        {"failure row (zero-filled data)", failures, 0x1, true},
        {"ImportTable", reinterpret_cast<uint8_t*>(loaded.module->import_table()), 0x100, true},
    };
    // The bits are flipped rather than set, so the word is sure to change whatever it held: a word
    // of 0x5 with bit 0x4 becomes 0x1. Each write is undone before the next case, so a count of 1
    // can only come from the case at hand, and the module is left as it was loaded.
    for (const auto& c : cases) {
        uint32_t word;
        std::memcpy(&word, c.address, 4);
        uint32_t changed = word ^ c.bits;
        std::memcpy(c.address, &changed, 4);
        EXPECT_EQ(memory.Changes().size(), c.reported ? 1u : 0u) << c.what;
        std::memcpy(c.address, &word, 4);
        EXPECT_TRUE(memory.Changes().empty()) << c.what;
    }
}

TEST(Robustness, FiveGaugesUnderHostileInput) {
    const Cells& cells = Located();
    ASSERT_FALSE(HasFailure()) << "the state cells could not be located";
    for (uint32_t seed : options.seeds) {
        // Built anew inside the loop, so the modules of one seed are gone before the next seed
        // loads its own.
        PanelRun run(seed, cells.transponder, cells.radio);
        ASSERT_FALSE(HasFailure()) << "seed " << seed << " at load";
        for (int step = 0; step < options.steps; ++step) {
            run.Step();
            // A failed check inside Step does not stop the run by itself, so it is looked for
            // after every step. FAIL then leaves the whole test: the report shows the actions that
            // led up to the first failure, and the remaining seeds are not run.
            if (HasFailure()) {
                FAIL() << "seed " << seed << ", step " << step << "; the latest actions:" << run.Recent()
                       << "\nreplay with: robustness_test.exe --seed=" << seed;
            }
        }
        std::printf("seed %u, %d steps: %s\n", unsigned(seed), options.steps, run.Summary().c_str());
    }
}

// Accepts only a whole decimal number straight after the prefix: "--seed=7" gives 7, while
// "--seed=" and "--seed=7x" are refused. The value may be overwritten even when the answer is
// false, so it counts only after a true.
bool NumberAfter(const char* arg, const char* prefix, long* value) {
    size_t n = std::strlen(prefix);
    if (std::strncmp(arg, prefix, n) != 0) return false;
    char* end = nullptr;
    *value = std::strtol(arg + n, &end, 10);
    return *end == '\0' && end != arg + n;
}

}  // namespace

int main(int argc, char** argv) {
    // GoogleTest goes first because it takes its own flags out of argv; what is left must be one
    // of the options below or the program stops.
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        long value = 0;
        if (NumberAfter(argv[i], "--seed=", &value)) {
            options.seeds = {uint32_t(value)};
        } else if (NumberAfter(argv[i], "--steps=", &value) && value > 0) {
            // A count of zero or less does not match this branch and ends in the usage message.
            options.steps = int(value);
        } else if (std::strcmp(argv[i], "--long") == 0) {
            options.seeds.clear();
            for (uint32_t seed = 1; seed <= 64; ++seed) options.seeds.push_back(seed);
            // Multiplies whatever count is set at this point, so the order of arguments matters:
            // "--steps=2000 --long" runs 20000 steps a seed, "--long --steps=2000" runs 2000. In
            // the same way, a later --seed replaces the 64 seeds.
            options.steps *= 10;
        } else {
            std::fprintf(stderr,
                         "robustness_test: unknown argument %s\n"
                         "usage: robustness_test [--seed=N] [--steps=N] [--long] [gtest options]\n",
                         argv[i]);
            // Differs from the 1 that RUN_ALL_TESTS returns for failed tests, so a mistyped option
            // can be told from a failing run.
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
