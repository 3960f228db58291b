// A reference model of XPDR_ORNAK written from its rules, apart from the
// module's code: the state cells, what a service, a click on each mouse area
// and an element pass do to them, and what the pass shows.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "truncated.h"

namespace test {

// Mouse-area list positions, as the gauge must carry them.
enum Area {
    kParentArea,
    kModeRight,
    kModeLeft,
    kIdentButton,
    kKnob1Left,
    kKnob1Right,
    kKnob2Left,
    kKnob2Right,
    kKnob3Left,
    kKnob3Right,
    kKnob4Left,
    kKnob4Right,
    kParentEndArea,
    kListEndArea,
    kAreaCount,
};

// Key event each code-knob half sends, by area.
constexpr uint32_t KnobEvent(int area) {
    constexpr uint32_t events[8] = {0x10397, 0x10073, 0x10398, 0x10074, 0x10399, 0x10075, 0x1039A, 0x10076};
    return events[area - kKnob1Left];
}

struct TransponderModel {
    int mode = 0;
    int32_t power = 0;
    bool active = false;
    bool armed = false;
    int32_t deadline = 0;
    bool lamp = false;
    long long code = 0;
    bool reset_done = false;
    double counter_seen = 0;  // the counter's value as the last service 6 saw it

    void Service(int32_t number, double power_value, double counter, double replies) {
        if (number == 10 && !reset_done) {
            reset_done = true;
            mode = power = deadline = 0;
            active = armed = lamp = false;
            code = 0;
        }
        if (number != 6) return;
        counter_seen = counter;
        power = Truncated(power_value);
        if (power == 0) active = false;
        bool even = (Truncated(replies) & 1) == 0;
        // Parity shows only with power in ON or ALT and no press pending.
        lamp = power == 1 && (mode == 2 || mode == 3) && !active && even;
        if (armed && counter == double(deadline)) {
            armed = false;
            active = false;
        } else if (armed) {
            lamp = true;
        }
    }
    bool StepUp() {
        mode = std::min(mode + 1, 4);
        return mode != 4;
    }
    bool StepDown() {
        mode = std::max(mode - 1, 0);
        return mode != 0;
    }
    void Press() {
        bool on = mode >= 2;
        if (!on) return;
        active = true;
        if (power == 1) {
            // The sum is a double before it is truncated: the x87 unit would
            // otherwise carry it wider, and -1e-300 + 72 would truncate to 71.
            volatile double sum = counter_seen + 72;
            deadline = Truncated(sum);
            armed = true;
        }
    }

    // What a click on a child area does: whether it clicks, and the key
    // event it sends (0 for none).
    struct Effect {
        bool sound = false;
        uint32_t event = 0;
    };
    Effect Click(int area) {
        Effect effect;
        if (area == kModeRight) effect.sound = StepUp();
        if (area == kModeLeft) effect.sound = StepDown();
        if (area == kIdentButton) {
            Press();
            effect.sound = true;
        }
        if (area >= kKnob1Left && area <= kKnob4Right) effect.event = KnobEvent(area);
        return effect;
    }

    // What the icons show: the knob picture, the IDENT glass, the reply lamp.
    int KnobShown() const { return mode; }
    bool GlassLit() const { return active && mode > 0; }
    bool LampLit() const { return lamp && mode > 1; }

    // One element pass: the digits show the code cell, then the carrier
    // replaces it from the word of variable 38. Texts are cut to the 7
    // characters the host's buffer holds before its terminator.
    struct Pass {
        std::string digits[4];
        long long readings[4];
        std::string carrier;
    };
    Pass ElementPass(uint32_t word) {
        Pass pass;
        long long d[4] = {code / 1000, code / 100 % 10, code / 10 % 10, code % 10};
        for (int i = 0; i < 4; ++i) {
            pass.digits[i] = std::to_string(d[i]).substr(0, 7);
            pass.readings[i] = d[i];
        }
        std::string joined;
        for (int shift = 12; shift >= 0; shift -= 4) joined += std::to_string((word >> shift) & 0xF);
        code = std::stoll(joined);
        pass.carrier = (std::to_string(code) + ".00").substr(0, 7);
        return pass;
    }
};

}  // namespace test
