// XPDR_ORNAK as the panel draws it, with the host's simulation behind it:
// in every mode the knob picture of that mode, the IDENT glass and the reply
// lamp as the state says, and the code's digits on the display glass; and in
// use, code knobs stepping the digit above them, the mode knob turning, and
// an IDENT period lighting the glass until its deadline.
#include <gtest/gtest.h>

#include <string>

#include "drawn_panel.h"
#include "elements.h"

namespace {

using namespace test;

enum Mode { kOff, kStandby, kOn, kAlt, kTest };
const char* const kModeNames[] = {"off", "sby", "on", "alt", "tst"};

constexpr host::Rect kWhole = {0, 0, 443, 115};
constexpr host::Rect kKnob = {37, 39, 37 + 28, 39 + 28};
constexpr host::Rect kGlass = {104, 32, 104 + 27, 32 + 15};
constexpr host::Rect kLamp = {110, 78, 110 + 12, 78 + 11};
constexpr host::Rect kDisplayWindow = {152, 7, 152 + 278, 7 + 40};
constexpr host::Rect kDisplayGlass = {156, 11, 156 + 270, 11 + 32};
constexpr int kDigitX[4] = {168, 240, 313, 388};

struct Point {
    int x, y;
};
constexpr Point kModeRight = {60, 53}, kModeLeft = {41, 52}, kIdent = {116, 38};

constexpr uint32_t kCode = 38, kCounter = 1, kReplies = 604;

// Only one may exist at a time: a second load of the module would share the
// first one's state cells.
class DrawnTransponder {
public:
    GaugeOnPanel xpdr{"XPDR_ORNAK"};

    const host::Bitmap& Picture(int resource) { return xpdr.Picture(resource); }
    // The face with the four digits, the IDENT glass, the knob and the lamp
    // laid over it in the chain's order.
    host::Canvas Expected(const std::string& digits, int mode, bool glass, bool lamp) {
        host::Canvas c = CanvasOf(Picture(256));
        for (int i = 0; i < 4; ++i)
            Lay(c, Text{digits.substr(i, 1), kDigitX[i], 19, 443 - kDigitX[i], 30, "Arial", 600, 0x00DFDFDF});
        Lay(c, Picture(5376 + glass), 104, 32);
        Lay(c, Picture(5120 + mode), 37, 39);
        Lay(c, Picture(4864 + lamp), 110, 78);
        return c;
    }
    // Each part where it belongs, then the whole frame (the hidden code
    // carrier draws nothing); and each check tells the other pictures apart.
    void ExpectDrawn(const host::Canvas& drawn, const std::string& digits, int mode, bool glass, bool lamp) {
        host::Canvas expected = Expected(digits, mode, glass, lamp);
        EXPECT_TRUE(RegionShows(drawn, expected, kKnob)) << "knob picture of mode " << mode;
        EXPECT_TRUE(RegionShows(drawn, expected, kGlass)) << "IDENT glass " << (glass ? "lit" : "dark");
        EXPECT_TRUE(RegionShows(drawn, expected, kLamp)) << "reply lamp " << (lamp ? "lit" : "dark");
        EXPECT_TRUE(RegionShows(drawn, expected, kDisplayWindow)) << "digits " << digits;
        EXPECT_TRUE(RegionShows(drawn, expected, kWhole));
        for (int other = kOff; other <= kTest; ++other) {
            if (other != mode) {
                EXPECT_FALSE(RegionShows(drawn, Expected(digits, other, glass, lamp), kKnob)) << other;
            }
        }
        EXPECT_FALSE(RegionShows(drawn, Expected(digits, mode, !glass, lamp), kGlass));
        EXPECT_FALSE(RegionShows(drawn, Expected(digits, mode, glass, !lamp), kLamp));
        for (int i = 0; i < 4; ++i) {
            std::string other = digits;
            other[i] = other[i] == '0' ? '8' : char(other[i] - 1);
            EXPECT_FALSE(RegionShows(drawn, Expected(other, mode, glass, lamp), kDisplayWindow)) << other;
        }
    }
    // What the digits put on the display: the pixels that differ from the face.
    host::Rect Ink(const host::Canvas& drawn) {
        const host::Bitmap& face = Picture(256);
        host::Rect ink{443, 115, 0, 0};
        for (int y = kDisplayWindow.top; y < kDisplayWindow.bottom; ++y)
            for (int x = kDisplayWindow.left; x < kDisplayWindow.right; ++x)
                if (drawn.at(x, y) != face.at(x, y)) {
                    ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x + 1);
                    ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y + 1);
                }
        return ink;
    }
    void Click(Point p) { ASSERT_TRUE(xpdr.panel.Click(p.x, p.y, kLeftClick)); }
    void TurnTo(int mode) {
        for (int i = 0; i < 4; ++i) Click(kModeLeft);
        for (int i = 0; i < mode; ++i) Click(kModeRight);
    }
    std::string DigitTexts() {
        std::string shown;
        for (int i = 1; i <= 4; ++i) shown += host::TextOf(xpdr.gauge().module(), xpdr.gauge().module().tree[i].first);
        return shown;
    }
};

class TransponderDrawn : public ::testing::Test, public DrawnTransponder {};

// The state is the module's, shared by every placement, and only the first
// service 10 clears it: each case starts from a fresh load.
TEST(TransponderDrawnModes, EachModeShowsItsKnobGlassAndLampAndTheCode) {
    const struct {
        const char* name;
        int press_in;  // the mode the IDENT button is pressed in; -1 for none
        int mode;
        double replies;  // variable 604: an even count lights the lamp
        bool glass;
        bool lamp;
    } cases[] = {
        {"off", -1, kOff, 2, false, false},
        {"off-ident-pressed", kOff, kOff, 2, false, false},  // a press in OFF is not taken
        {"sby", -1, kStandby, 2, false, false},
        {"sby-ident-pressed", kStandby, kStandby, 2, false, false},
        {"on-even-replies", -1, kOn, 2, false, true},
        {"on-odd-replies", -1, kOn, 3, false, false},
        {"alt-even-replies", -1, kAlt, 4, false, true},
        {"alt-odd-replies", -1, kAlt, -3, false, false},
        {"tst-even-replies", -1, kTest, 2, false, false},  // TST: dark but for IDENT
        {"on-ident", kOn, kOn, 3, true, true},             // the lamp steady while IDENT runs
        {"alt-ident", kAlt, kAlt, 3, true, true},
        {"tst-ident", kTest, kTest, 2, true, true},
        {"sby-after-ident", kOn, kStandby, 2, true, false},  // the glass stays lit, the lamp is not shown
        {"off-after-ident", kOn, kOff, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawnTransponder t;
        ASSERT_TRUE(t.xpdr.placed());
        t.xpdr.host.variables().SetWord(kCode, 0x4521);
        if (c.press_in >= 0) {
            t.TurnTo(c.press_in);
            t.xpdr.gauge().Frame();  // the press reads the counter the last frame looked up
            t.Click(kIdent);
        }
        t.TurnTo(c.mode);
        t.xpdr.host.variables().SetReal(kReplies, c.replies);
        // Frames without the model's steps, so the reply count stays put: the
        // first sets the code cell, the second shows it on the digits.
        t.xpdr.gauge().Frame();
        t.xpdr.gauge().Frame();
        host::Canvas drawn = t.xpdr.Draw();
        KeepDrawing(drawn, std::string("transponder-") + c.name);
        t.ExpectDrawn(drawn, "4521", c.mode, c.glass, c.lamp);
        host::Rect ink = t.Ink(drawn);
        EXPECT_TRUE(ink.left >= kDisplayGlass.left && ink.right <= kDisplayGlass.right &&
                    ink.top >= kDisplayGlass.top && ink.bottom <= kDisplayGlass.bottom)
            << "digits from " << ink.left << "," << ink.top << " to " << ink.right << "," << ink.bottom
            << " (exclusive) run off the display glass";
        EXPECT_TRUE(t.xpdr.host.faults().empty()) << t.xpdr.host.faults().front();
    }
}

TEST_F(TransponderDrawn, EachCodeKnobStepsTheDigitAboveItTwoFramesLater) {
    ASSERT_TRUE(xpdr.placed());
    xpdr.panel.Frame();
    xpdr.panel.Frame();
    ASSERT_EQ(DigitTexts(), "4521") << "the model's starting code";
    const struct {
        Point at;  // the middle of a knob half
        uint32_t event;
        const char* digits;
    } steps[] = {
        {{163, 55}, 0x10397, "3521"},  // thousands down
        {{256, 55}, 0x10074, "3621"},  // hundreds up
        {{313, 55}, 0x10399, "3611"},  // tens down
        {{405, 55}, 0x10076, "3612"},  // ones up
        {{181, 55}, 0x10073, "4612"},  // thousands up
        {{237, 55}, 0x10398, "4512"},  // hundreds down
        {{331, 55}, 0x10075, "4522"},  // tens up
        {{386, 55}, 0x1039A, "4521"},  // ones down
    };
    std::string shown = "4521";
    for (const auto& s : steps) {
        SCOPED_TRACE(s.digits);
        xpdr.host.ClearLogs();
        Click(s.at);
        ASSERT_EQ(xpdr.host.key_events().size(), 1u);
        EXPECT_EQ(xpdr.host.key_events()[0].id, s.event);
        EXPECT_EQ(xpdr.host.key_events()[0].value, 0);
        // The code carrier, last in the chain, takes the new code in the
        // first frame; the digits, before it, show it in the second.
        xpdr.panel.Frame();
        EXPECT_EQ(DigitTexts(), shown);
        ExpectDrawn(xpdr.Draw(), shown, kOff, false, false);
        xpdr.panel.Frame();
        EXPECT_EQ(DigitTexts(), s.digits);
        ExpectDrawn(xpdr.Draw(), s.digits, kOff, false, false);
        shown = s.digits;
    }
    EXPECT_TRUE(xpdr.host.sounds().empty()) << "code knobs are silent";
}

TEST_F(TransponderDrawn, ModeKnobClicksTurnTheDrawnKnob) {
    ASSERT_TRUE(xpdr.placed());
    xpdr.panel.Frame();
    const struct {
        Point at;
        int mode;
    } clicks[] = {
        {kModeRight, kStandby}, {kModeRight, kOn}, {kModeRight, kAlt},    {kModeRight, kTest}, {kModeRight, kTest},
        {kModeLeft, kAlt},      {kModeLeft, kOn},  {kModeLeft, kStandby}, {kModeLeft, kOff},   {kModeLeft, kOff},
    };
    for (const auto& c : clicks) {
        Click(c.at);
        xpdr.panel.Frame();
        host::Canvas drawn = xpdr.Draw();
        EXPECT_TRUE(RegionShows(drawn, Expected("4521", c.mode, false, false), kKnob)) << kModeNames[c.mode];
    }
}

TEST_F(TransponderDrawn, IdentLightsTheGlassUntilTheCounterReachesTheDeadline) {
    ASSERT_TRUE(xpdr.placed());
    TurnTo(kOn);
    for (int i = 0; i < 5; ++i) xpdr.panel.Frame();
    const double pressed_at = xpdr.host.variables().Real(kCounter);
    Click(kIdent);
    // The period ends at the frame whose counter equals the press's value
    // plus 72; until then the glass is lit and the lamp lit steadily.
    for (int frame = 1; frame <= 72; ++frame) {
        xpdr.panel.Frame();
        SCOPED_TRACE("frame " + std::to_string(frame) + " after the press");
        ASSERT_EQ(xpdr.host.variables().Real(kCounter), pressed_at + frame);
        bool running = frame < 72;
        host::Canvas drawn = xpdr.Draw();
        if (frame == 1) KeepDrawing(drawn, "transponder-ident-running");
        ASSERT_TRUE(RegionShows(drawn, Expected("4521", kOn, running, running), kGlass)) << "glass";
        // In the frame the period ends the lamp is dark; then it follows the replies.
        ASSERT_TRUE(RegionShows(drawn, Expected("4521", kOn, running, running), kLamp)) << "lamp";
    }
    for (int frame = 0; frame < 20; ++frame) {
        xpdr.panel.Frame();
        bool even = int(xpdr.host.variables().Real(kReplies)) % 2 == 0;
        host::Canvas drawn = xpdr.Draw();
        EXPECT_TRUE(RegionShows(drawn, Expected("4521", kOn, false, even), kGlass));
        EXPECT_TRUE(RegionShows(drawn, Expected("4521", kOn, false, even), kLamp))
            << "replies " << (even ? "even" : "odd");
    }
    KeepDrawing(xpdr.Draw(), "transponder-ident-ended");
}

}  // namespace
