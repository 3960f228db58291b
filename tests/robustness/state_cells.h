// Where the two second-generation modules keep their state cells, found by
// working each module's controls and services in a host of its own and
// watching which words of its memory move, so that the run can read the
// cells without the modules' own headers. Offsets are from the module's base.
#pragma once

#include <cstdint>

namespace test {

struct TransponderCells {
    uint32_t mode_knob, power_state, ident_active, ident_timer_armed, ident_deadline, reply_lamp, code, reset_done;
};

struct RadioCells {
    uint32_t radio_powered, power_switch, test_pulled, pull25k, reset_done;
};

// Each loads its module, works it, and unloads it again; a word that moves
// when nothing should, or no word where one should, fails the current test.
TransponderCells LocateTransponderCells();
RadioCells LocateRadioCells();

}  // namespace test
