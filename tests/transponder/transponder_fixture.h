// XPDR_ORNAK loaded into the stand-in host with its element tree installed
// and no service sent yet, and the ways a test drives and observes it: host
// variables, services, clicks, and the readings and texts of its callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "elements.h"
#include "loaded_module.h"
#include "transponder_model.h"

namespace test {

// Positions in the element chain, in drawing order.
enum Chain { kFace, kThousands, kHundreds, kTens, kOnes, kIdentGlass, kModeKnob, kReplyLamp, kCarrier, kChainLength };
constexpr int kDigits[4] = {kThousands, kHundreds, kTens, kOnes};

// The boxes of the mouse areas, as the gauge must carry them, by list position.
struct AreaBox {
    int x, y, width, height;
};

constexpr AreaBox kAreaBoxes[kAreaCount] = {
    {0, 0, 0, 0},      {50, 35, 21, 37},  {32, 33, 18, 39},  {102, 30, 29, 17}, {154, 40, 18, 30},
    {172, 40, 19, 30}, {227, 40, 21, 30}, {247, 40, 19, 30}, {304, 40, 18, 30}, {321, 40, 20, 30},
    {377, 40, 19, 30}, {396, 40, 19, 30}, {0, 0, 0, 0},      {0, 0, 0, 0},
};

constexpr uint32_t kPowerToken = 773;
constexpr uint32_t kCounterToken = 1;
constexpr uint32_t kRepliesToken = 604;
constexpr uint32_t kCodeToken = 38;

enum Mode { kOff, kStandby, kOn, kAlt, kTest };

// What the three icons show: the knob picture, the IDENT glass, the reply lamp.
struct Shown {
    int mode;
    bool glass;
    bool lamp;
    bool operator==(const Shown&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << "{mode " << s.mode << ", glass " << s.glass << ", lamp " << s.lamp << "}";
}

// Only one may exist at a time: a second load of the module would share the
// first one's state cells.
class TransponderDriver {
public:
    LoadedModule loaded{"XPDR_ORNAK"};
    host::Host& host = loaded.host;
    host::PlacedGauge gauge{loaded.host, *loaded.module};

    // The tree as the host installs it, without the first service 10.
    TransponderDriver() {
        host::InstallTree(host, *loaded.module, loaded.module->root(), loaded.module->handle(), nullptr);
    }

    const ElementHeader* Element(int chain) const {
        return reinterpret_cast<const ElementHeader*>(loaded.chain(chain).base);
    }
    double Reading(int chain) const { return loaded.module->elements.at(Element(chain)).readings[0]; }
    std::string Text(int chain) const { return host::TextOf(*loaded.module, Element(chain)); }
    uint32_t Flags(int chain) const { return loaded.chain(chain).u32(0x30); }

    void Inputs(double power, double counter, double replies) {
        host.variables().SetReal(kPowerToken, power);
        host.variables().SetReal(kCounterToken, counter);
        host.variables().SetReal(kRepliesToken, replies);
    }
    // Service 6 with these host values.
    void Update(double power, double counter, double replies = 1.0) {
        Inputs(power, counter, replies);
        gauge.Service(6);
    }

    bool ClickArea(int area) {
        const AreaBox& b = kAreaBoxes[area];
        return gauge.Click(b.x + b.width / 2, b.y + b.height / 2);
    }
    void Press() { ClickArea(kIdentButton); }
    // Steps the knob down to OFF, then up to the position: the knob has no
    // other effect on the state.
    void TurnTo(int mode) {
        for (int i = 0; i < 4; ++i) ClickArea(kModeLeft);
        for (int i = 0; i < mode; ++i) ClickArea(kModeRight);
    }

    // What the icons show after an element pass.
    Shown Show() {
        gauge.RefreshElements();
        return {int(Reading(kModeKnob)), Reading(kIdentGlass) == 1.0, Reading(kReplyLamp) == 1.0};
    }
    int ModeShown() { return Show().mode; }
    std::string DigitsShown() {
        gauge.RefreshElements();
        std::string digits;
        for (int d : kDigits) digits += Text(d);
        return digits;
    }
};

class Transponder : public ::testing::Test, public TransponderDriver {};

}  // namespace test
