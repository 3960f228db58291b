// A reference model of NAVCOM1_ORNAK written from its rules, apart from the
// module's code: the four cells and the reset flag, what a service and a
// click on each control do, and the text a frequency word shows.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace test {

// Controls, by place in the mouse-area list (0 is the parent).
enum Control {
    kPowerLeft = 1,
    kPowerRight,
    kComSwapButton,
    kPull25k,
    kComOuterLeft,
    kComInnerLeft,
    kComInnerRight,
    kComOuterRight,
    kIdentPull,
    kNavSwapButton,
    kNavOuterLeft,
    kNavInnerLeft,
    kNavInnerRight,
    kNavOuterRight,
    kTestPull,
};

struct RadioModel {
    int powered = 0, switch_on = 0, test_pulled = 0, pull25k = 0, reset_done = 0;
    double supply = 0, ident = 0;  // the values the last service 6 fetched

    static bool TruncatesToOne(double v) { return v >= 1.0 && v < 2.0; }

    void Service(int32_t n, double supply_now, double ident_now) {
        if (n == 6) {
            supply = supply_now;
            ident = ident_now;
            powered = TruncatesToOne(supply) && switch_on ? 1 : 0;
        } else if (n == 10 && !reset_done) {
            reset_done = 1;
            switch_on = powered = pull25k = test_pulled = 0;
        }
    }

    // Key events sent and whether it clicks.
    std::vector<uint32_t> Click(Control c, bool& sound) {
        std::vector<uint32_t> events;
        sound = false;
        auto if_powered = [&](uint32_t e, int times = 1) {
            if (powered)
                for (int i = 0; i < times; ++i) events.push_back(e);
        };
        switch (c) {
        case kPowerLeft:
            sound = switch_on == 1;
            switch_on = 0;
            break;
        case kPowerRight:
            sound = switch_on == 0;
            switch_on = 1;
            break;
        case kTestPull:
            test_pulled = !test_pulled;
            events.push_back(powered && test_pulled ? 0x103D1 : 0x103D2);
            break;
        case kPull25k:
            pull25k = !pull25k;
            sound = true;
            break;
        case kComSwapButton: if_powered(0x10344), sound = true; break;
        case kNavSwapButton: if_powered(0x10390), sound = true; break;
        case kIdentPull: if_powered(0x10132), sound = true; break;
        case kComInnerLeft: if_powered(0x10066, pull25k ? 1 : 2); break;
        case kComInnerRight: if_powered(0x10067, pull25k ? 1 : 2); break;
        case kComOuterLeft: if_powered(0x10064); break;
        case kComOuterRight: if_powered(0x10065); break;
        case kNavOuterLeft: if_powered(0x10068); break;
        case kNavOuterRight: if_powered(0x10069); break;
        case kNavInnerLeft: if_powered(0x1006A); break;
        case kNavInnerRight: if_powered(0x1006B); break;
        }
        return events;
    }

    // What the pictures show after an element pass.
    bool FrequenciesHidden() const { return !powered; }
    bool PowerKnobOffShown() const { return switch_on == 0; }
    bool Knob25kShown() const { return pull25k == 1; }
    bool IdentKnobShown() const { return TruncatesToOne(ident); }
};

// The text any word shows, through the system's own formatting as the module
// is to use it, cut to the 7 characters the host's buffer holds.
inline std::string ShownFrequency(uint32_t word) {
    using Sprintf = int(__cdecl*)(char*, const char*, ...);
    static Sprintf system_sprintf =
        reinterpret_cast<Sprintf>(reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("msvcrt.dll"), "sprintf")));
    char digits[32], text[32];
    system_sprintf(digits, "1%d%d.%d%d", (word >> 12) & 0xF, (word >> 8) & 0xF, (word >> 4) & 0xF, word & 0xF);
    volatile float frequency = float(std::strtod(digits, nullptr));
    system_sprintf(text, "%5.2f", double(frequency));
    return std::string(text).substr(0, 7);
}

}  // namespace test
