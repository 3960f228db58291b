// NAVCOM1_ORNAK loaded through the host, with names for its elements and
// controls and the few steps most tests begin with.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bcd.h"
#include "elements.h"
#include "loaded_module.h"
#include "radio_model.h"

namespace test {

// Elements, by place in the chain from the face.
enum Element {
    kFace,
    kComActive,
    kComStandby,
    kComSwap,
    kNavActive,
    kNavStandby,
    kNavSwap,
    kPowerKnobOff,
    kKnob25kPulled,
    kIdentKnobPulled,
    kElementCount
};

constexpr Element kFrequencyTexts[] = {kComActive, kComStandby, kNavActive, kNavStandby};
// The host variables the four texts show, in the same order.
constexpr uint32_t kFrequencyTokens[] = {23, 617, 24, 872};

constexpr uint32_t kSupply = 773;
constexpr uint32_t kIdentState = 877;

struct AreaBox {
    int x, y, width, height;
};

// The boxes the face's controls occupy, in list order from kPowerLeft.
inline const AreaBox kControlBoxes[15] = {
    {27, 105, 14, 25}, {60, 106, 14, 23}, {86, 73, 30, 18},  {166, 100, 11, 14}, {140, 82, 13, 45},
    {155, 93, 9, 27},  {177, 92, 12, 30}, {189, 83, 15, 43}, {289, 107, 17, 21}, {333, 73, 30, 18},
    {393, 79, 17, 49}, {410, 88, 13, 31}, {425, 88, 14, 33}, {439, 82, 16, 45},  {44, 110, 12, 14},
};

inline const AreaBox& BoxOf(Control control) { return kControlBoxes[control - 1]; }

// The text a valid BCD word shows: 1, the first two digits, a point, the last two.
inline std::string FrequencyText(uint32_t word) {
    std::string text = "1";
    for (int shift = 12; shift >= 0; shift -= 4) {
        if (shift == 4) text += '.';
        text += char('0' + ((word >> shift) & 0xF));
    }
    return text;
}

class Radio : public ::testing::Test {
protected:
    LoadedModule loaded{"NAVCOM1_ORNAK"};
    host::Host& host = loaded.host;
    host::PlacedGauge gauge{loaded.host, *loaded.module};

    const ElementHeader* ElementAt(Element e) const {
        return reinterpret_cast<const ElementHeader*>(loaded.chain(e).base);
    }
    uint32_t Flags(Element e) const { return loaded.chain(e).u32(0x30); }
    bool Hidden(Element e) const { return Flags(e) & 0x40000000; }
    std::string Text(Element e) const { return host::TextOf(*loaded.module, ElementAt(e)); }
    double Reading(Element e) const { return loaded.module->elements.at(ElementAt(e)).readings[0]; }

    // A left click in the middle of a control's box, through the host's hit test.
    void Click(Control control) {
        const AreaBox& box = BoxOf(control);
        ASSERT_TRUE(gauge.Click(box.x + box.width / 2, box.y + box.height / 2)) << "control " << control;
    }
    void Supply(double value) { host.variables().SetReal(kSupply, value); }
    void IdentState(double value) { host.variables().SetReal(kIdentState, value); }

    // What the pictures tell of the cells after the host's element pass.
    bool Working() {
        gauge.RefreshElements();
        return !Hidden(kComActive);
    }
    bool SwitchedOn() {
        gauge.RefreshElements();
        return Hidden(kPowerKnobOff);
    }
    bool Pulled25k() {
        gauge.RefreshElements();
        return !Hidden(kKnob25kPulled);
    }

    // Switch on with the supply present, and let service 6 apply it.
    void PowerUp() {
        if (!SwitchedOn()) Click(kPowerRight);
        Supply(1.0);
        gauge.Service(6);
        ASSERT_TRUE(Working());
    }

    std::vector<uint32_t> EventIds() {
        std::vector<uint32_t> ids;
        for (const host::KeyEvent& e : loaded.host.key_events()) ids.push_back(e.id);
        return ids;
    }
};

}  // namespace test
