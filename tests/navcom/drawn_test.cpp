// NAVCOM1_ORNAK as the panel draws it, with the host's simulation behind it:
// the frequencies in the windows and the swap-button pictures only while the
// radio works, dark windows otherwise, the OFF knob, the pulled 25K knob and
// the pulled ident knob as their rules say; and in use, switched on, tuned
// with the knobs in both 25K positions, swapped, identing, switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawn_panel.h"

namespace {

using namespace test;

constexpr host::Rect kWhole = {0, 0, 485, 147};
constexpr host::Rect kComWindow = {1, 2, 237, 73};
constexpr host::Rect kNavWindow = {246, 2, 483, 73};
constexpr host::Rect kComSwapPicture = {86, 74, 86 + 31, 74 + 18};
constexpr host::Rect kNavSwapPicture = {332, 74, 332 + 31, 74 + 18};
constexpr host::Rect kPowerKnob = {41, 107, 41 + 19, 107 + 20};
constexpr host::Rect kKnob25k = {154, 85, 154 + 41, 85 + 42};
constexpr host::Rect kIdentKnob = {286, 106, 286 + 23, 106 + 26};

struct Point {
    int x, y;
};
// The middle of each control's mouse box.
constexpr Point kPowerLeft = {34, 117}, kPowerRight = {67, 117}, kComSwap = {101, 82}, kPull25k = {171, 107},
                kComOuterLeft = {146, 104}, kComInnerLeft = {159, 106}, kComInnerRight = {183, 107},
                kComOuterRight = {196, 104}, kIdentPull = {297, 117}, kNavSwap = {348, 82}, kNavOuterLeft = {401, 103},
                kNavInnerLeft = {416, 103}, kNavInnerRight = {432, 104}, kNavOuterRight = {447, 104};

constexpr uint32_t kIdentState = 877;

// What the face should show.
struct Seen {
    bool working;          // frequencies and swap-button pictures
    const char* texts[4];  // COM active, COM standby, NAV active, NAV standby
    bool off_knob, pulled_25k, ident_pulled;
};

constexpr int kTextX[4] = {24, 135, 263, 371};

// Only one may exist at a time: a second load of the module would share the
// first one's state cells.
class DrawnRadio {
public:
    GaugeOnPanel radio{"NAVCOM1_ORNAK"};

    // The face with the elements that show laid over it in the chain's order.
    host::Canvas Expected(const Seen& s) {
        host::Canvas c = CanvasOf(Picture(5120));
        auto text = [&](int i) {
            if (s.working) Lay(c, Text{s.texts[i], kTextX[i], 13, 485 - kTextX[i], 38, "Quartz", 500, 0x002B28DF});
        };
        text(0);
        text(1);
        if (s.working) Lay(c, Picture(5632), 86, 74);
        text(2);
        text(3);
        if (s.working) Lay(c, Picture(5888), 332, 74);
        if (s.off_knob) Lay(c, Picture(6144), 41, 107);
        if (s.pulled_25k) Lay(c, Picture(4609), 154, 85);
        if (s.ident_pulled) Lay(c, Picture(4865), 286, 106);
        return c;
    }

    // Each part where it belongs, then the whole frame; and each check tells
    // the other state of its part apart.
    void ExpectDrawn(const host::Canvas& drawn, const Seen& s) {
        host::Canvas expected = Expected(s);
        EXPECT_TRUE(RegionShows(drawn, expected, kComWindow)) << "COM window";
        EXPECT_TRUE(RegionShows(drawn, expected, kNavWindow)) << "NAV window";
        EXPECT_TRUE(RegionShows(drawn, expected, kComSwapPicture)) << "COM swap button";
        EXPECT_TRUE(RegionShows(drawn, expected, kNavSwapPicture)) << "NAV swap button";
        EXPECT_TRUE(RegionShows(drawn, expected, kPowerKnob)) << "power knob";
        EXPECT_TRUE(RegionShows(drawn, expected, kKnob25k)) << "25K knob";
        EXPECT_TRUE(RegionShows(drawn, expected, kIdentKnob)) << "ident knob";
        EXPECT_TRUE(RegionShows(drawn, expected, kWhole));

        Seen other = s;
        other.working = !s.working;
        EXPECT_FALSE(RegionShows(drawn, Expected(other), kComWindow));
        EXPECT_FALSE(RegionShows(drawn, Expected(other), kNavSwapPicture));
        other = s;
        other.off_knob = !s.off_knob;
        EXPECT_FALSE(RegionShows(drawn, Expected(other), kPowerKnob));
        other = s;
        other.pulled_25k = !s.pulled_25k;
        EXPECT_FALSE(RegionShows(drawn, Expected(other), kKnob25k));
        other = s;
        other.ident_pulled = !s.ident_pulled;
        EXPECT_FALSE(RegionShows(drawn, Expected(other), kIdentKnob));
        if (s.working) {
            for (int i = 0; i < 4; ++i) {
                other = s;
                std::string changed = s.texts[i];
                changed[5] = changed[5] == '5' ? '0' : '5';
                other.texts[i] = changed.c_str();
                EXPECT_FALSE(RegionShows(drawn, Expected(other), i < 2 ? kComWindow : kNavWindow)) << changed;
            }
        }
    }

    void Click(Point p) { ASSERT_TRUE(radio.panel.Click(p.x, p.y, kLeftClick)) << p.x << "," << p.y; }

    std::vector<uint32_t> Events() {
        std::vector<uint32_t> ids;
        for (const host::KeyEvent& e : radio.host.key_events()) ids.push_back(e.id);
        return ids;
    }

private:
    const host::Bitmap& Picture(int resource) { return radio.Picture(resource); }
};

class RadioDrawn : public ::testing::Test, public DrawnRadio {};

// The face with the model's starting frequencies.
Seen AtStart(bool working, bool off_knob, bool pulled_25k, bool ident_pulled) {
    return {working, {"118.30", "121.75", "113.30", "110.90"}, off_knob, pulled_25k, ident_pulled};
}

// The cells are the module's and only the first service 10 clears them:
// each case starts from a fresh load.
TEST(RadioDrawnStates, PicturesFollowPowerSwitchSupplyAndPulls) {
    const struct {
        const char* name;
        bool switch_on, bus, pull_25k;
        double ident;  // variable 877
        Seen seen;
    } cases[] = {
        {"off", false, true, false, 0.0, AtStart(false, true, false, false)},
        {"on", true, true, false, 0.0, AtStart(true, false, false, false)},
        {"on-without-supply", true, false, false, 0.0, AtStart(false, false, false, false)},
        {"on-25k-pulled", true, true, true, 0.0, AtStart(true, false, true, false)},
        {"off-25k-pulled", false, true, true, 0.0, AtStart(false, true, true, false)},
        {"on-ident-pulled", true, true, false, 1.0, AtStart(true, false, false, true)},
        {"off-ident-1.5", false, true, false, 1.5, AtStart(false, true, false, true)},
        {"on-ident-2", true, true, false, 2.0, AtStart(true, false, false, false)},
        {"on-ident-0.99", true, true, false, 0.99, AtStart(true, false, false, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnRadio t;
        ASSERT_TRUE(t.radio.placed());
        t.radio.panel.Frame();
        if (c.switch_on) t.Click(kPowerRight);
        if (c.pull_25k) t.Click(kPull25k);
        t.radio.panel.simulation().SetBus(c.bus);
        t.radio.host.variables().SetReal(kIdentState, c.ident);
        t.radio.panel.Frame();
        host::Canvas drawn = t.radio.Draw();
        KeepDrawing(drawn, std::string("navcom-") + c.name);
        t.ExpectDrawn(drawn, c.seen);
        EXPECT_TRUE(t.radio.host.faults().empty()) << t.radio.host.faults().front();
    }
}

TEST_F(RadioDrawn, SwitchOnTuneSwapIdentAndSwitchOff) {
    ASSERT_TRUE(radio.placed());
    radio.panel.Frame();
    ExpectDrawn(radio.Draw(), AtStart(false, true, false, false));
    Click(kPowerRight);
    EXPECT_TRUE(Events().empty());
    radio.panel.Frame();
    ExpectDrawn(radio.Draw(), AtStart(true, false, false, false));

    const struct {
        Point at;
        std::vector<uint32_t> events;
        Seen seen;
    } steps[] = {
        {kComOuterRight, {0x10065}, {true, {"118.30", "122.75", "113.30", "110.90"}, false, false, false}},
        // 25K in: two 25 kHz steps a click.
        {kComInnerRight, {0x10067, 0x10067}, {true, {"118.30", "122.80", "113.30", "110.90"}, false, false, false}},
        {kComInnerLeft, {0x10066, 0x10066}, {true, {"118.30", "122.75", "113.30", "110.90"}, false, false, false}},
        {kPull25k, {}, {true, {"118.30", "122.75", "113.30", "110.90"}, false, true, false}},
        // Pulled: one step a click; 122.775 shows as 122.77.
        {kComInnerRight, {0x10067}, {true, {"118.30", "122.77", "113.30", "110.90"}, false, true, false}},
        {kComInnerRight, {0x10067}, {true, {"118.30", "122.80", "113.30", "110.90"}, false, true, false}},
        {kComOuterLeft, {0x10064}, {true, {"118.30", "121.80", "113.30", "110.90"}, false, true, false}},
        {kNavOuterRight, {0x10069}, {true, {"118.30", "121.80", "113.30", "111.90"}, false, true, false}},
        {kNavInnerRight, {0x1006B}, {true, {"118.30", "121.80", "113.30", "111.95"}, false, true, false}},
        {kNavInnerLeft, {0x1006A}, {true, {"118.30", "121.80", "113.30", "111.90"}, false, true, false}},
        {kNavOuterLeft, {0x10068}, {true, {"118.30", "121.80", "113.30", "110.90"}, false, true, false}},
        {kComSwap, {0x10344}, {true, {"121.80", "118.30", "113.30", "110.90"}, false, true, false}},
        {kNavSwap, {0x10390}, {true, {"121.80", "118.30", "110.90", "113.30"}, false, true, false}},
        {kIdentPull, {0x10132}, {true, {"121.80", "118.30", "110.90", "113.30"}, false, true, true}},
        {kIdentPull, {0x10132}, {true, {"121.80", "118.30", "110.90", "113.30"}, false, true, false}},
        {kPull25k, {}, {true, {"121.80", "118.30", "110.90", "113.30"}, false, false, false}},
        // Switched off: dark windows, the OFF knob, and a swap that sends nothing.
        {kPowerLeft, {}, {false, {"121.80", "118.30", "110.90", "113.30"}, true, false, false}},
        {kComSwap, {}, {false, {"121.80", "118.30", "110.90", "113.30"}, true, false, false}},
    };
    int step = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE("step " + std::to_string(++step));
        radio.host.ClearLogs();
        Click(s.at);
        EXPECT_EQ(Events(), s.events);
        for (const host::KeyEvent& e : radio.host.key_events()) EXPECT_EQ(e.value, 0);
        radio.panel.Frame();
        host::Canvas drawn = radio.Draw();
        if (step == 5) KeepDrawing(drawn, "navcom-tuning-25k-pulled");
        if (step == 14) KeepDrawing(drawn, "navcom-swapped-ident-pulled");
        ExpectDrawn(drawn, s.seen);
    }
    EXPECT_EQ(radio.host.variables().Real(kIdentState), 0.0) << "pulled and pushed: back to 0";
    EXPECT_TRUE(radio.host.faults().empty()) << radio.host.faults().front();
}

}  // namespace
