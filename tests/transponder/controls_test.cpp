// XPDR_ORNAK's mouse controls: the mode knob's steps and clicks, the IDENT
// button's click, and the code knobs' key events, through the host's clicks.
#include <gtest/gtest.h>

#include "transponder_fixture.h"

namespace {

using namespace test;

// Callers check the number of sounds before they pass the first one in, since indexing an empty
// log would be undefined.
void ExpectClickSound(const host::SoundCall& sound) {
    EXPECT_EQ(sound.file, "sound\\click.wav");
    EXPECT_EQ(sound.module_handle, 0u);
    EXPECT_EQ(sound.flags, 0x20001u);
    EXPECT_EQ(sound.module, "XPDR_ORNAK");
}

// The rows form one continuous walk that starts from OFF, so each expected mode depends on the
// rows before it. Reaching OFF or TST is silent even when the knob really moves, and so is a click
// against a stop.
TEST_F(Transponder, ModeKnobStepsWithinItsStopsAndClicksOnlyOntoSbyOnAndAlt) {
    const struct {
        int area;
        int mode;
        bool sound;
    } steps[] = {
        {kModeRight, kStandby, true}, {kModeRight, kOn, true},      {kModeRight, kAlt, true},
        {kModeRight, kTest, false},   {kModeRight, kTest, false},   {kModeLeft, kAlt, true},
        {kModeLeft, kOn, true},       {kModeLeft, kStandby, true},  {kModeLeft, kOff, false},
        {kModeLeft, kOff, false},     {kModeRight, kStandby, true}, {kModeLeft, kOff, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE("to mode " + std::to_string(s.mode));
        host.ClearLogs();
        ASSERT_TRUE(ClickArea(s.area));
        EXPECT_EQ(ModeShown(), s.mode);
        ASSERT_EQ(host.sounds().size(), s.sound ? 1u : 0u);
        if (s.sound) ExpectClickSound(host.sounds()[0]);
        EXPECT_TRUE(host.calls().empty());
    }
}

TEST_F(Transponder, IdentButtonClicksInEveryModeWithOrWithoutPower) {
    for (int mode : {kOff, kStandby, kOn, kAlt, kTest}) {
        for (double power : {0.0, 1.0}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", power " + std::to_string(power));
            TurnTo(mode);
            Update(power, 0.0);
            // Cleared after the setup, so that only the press itself is counted.
            host.ClearLogs();
            ASSERT_TRUE(ClickArea(kIdentButton));
            ASSERT_EQ(host.sounds().size(), 1u);
            ExpectClickSound(host.sounds()[0]);
            EXPECT_TRUE(host.calls().empty()) << "the press looks nothing up";
        }
    }
}

TEST_F(Transponder, CodeKnobsSendTheirEventInEveryModeSilentlyAndTouchNoState) {
    for (int mode : {kOff, kStandby, kOn, kAlt, kTest}) {
        for (double power : {0.0, 1.0}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", power " + std::to_string(power));
            TurnTo(mode);
            Update(power, 0.0, 2.0);
            // Pressing first gives the knobs a running IDENT period to disturb in the modes that
            // accept one with power on.
            Press();
            const Shown before = Show();
            for (int area = kKnob1Left; area <= kKnob4Right; ++area) {
                host.ClearLogs();
                ASSERT_TRUE(ClickArea(area));
                ASSERT_EQ(host.calls().size(), 1u) << "area " << area;
                EXPECT_EQ(host.calls()[0].position, 36);
                // The second argument is the event's value, 0 for each knob half. The area picks
                // the id: kKnob2Left is two places after kKnob1Left, so it takes the third entry,
                // 0x10398.
                EXPECT_EQ(host.calls()[0].args, (std::vector<uint32_t>{KnobEvent(area), 0}));
                EXPECT_EQ(host.key_events().size(), 1u);
                EXPECT_TRUE(host.sounds().empty()) << "area " << area;
                EXPECT_EQ(Show(), before);
            }
        }
    }
}

// A click on a code knob reaches the digits through the host: the host's
// model changes variable 38, the carrier picks it up at the next update, and
// the digits, earlier in the chain, show it at the one after.
TEST_F(Transponder, ACodeKnobClickShowsOnTheDigitsTwoFramesLater) {
    // Stands in for the simulator's side of the key event, for the hundreds-down event alone. It
    // changes one nibble and keeps the rest: 0x1200 becomes 0x1100, and a hundreds digit of 0
    // would wrap to 7.
    host.on_key_event = [this](const host::KeyEvent& event) {
        if (event.id != 0x10398) return;
        uint32_t code = host.variables().Word(kCodeToken);
        uint32_t hundreds = (code >> 8) & 0xF;
        hundreds = hundreds == 0 ? 7 : hundreds - 1;  // a digit of an octal transponder code
        host.variables().SetWord(kCodeToken, (code & ~0xF00u) | hundreds << 8);
    };
    host.variables().SetWord(kCodeToken, 0x1200);
    gauge.Start();
    // The first frame brings 1200 into the code cell and the second puts it on the digits, so the
    // click starts from a settled display.
    gauge.Frame();
    gauge.Frame();
    ASSERT_EQ(DigitsShown(), "1200");

    host.ClearLogs();
    const AreaBox& knob = kAreaBoxes[kKnob2Left];
    ASSERT_TRUE(gauge.Click(knob.x + 3, knob.y + 10));
    ASSERT_EQ(host.key_events().size(), 1u);
    EXPECT_EQ(host.key_events()[0].id, 0x10398u);
    EXPECT_EQ(host.key_events()[0].value, 0);
    // No frame has run since the click, so the event was handled within it.
    EXPECT_EQ(host.variables().Word(kCodeToken), 0x1100u);

    // Reads the texts as they stand. DigitsShown would hide the lag under test: in the display
    // tests it already gives the new code after a single pass, when Text still gives the old one.
    auto digits = [this] {
        std::string shown;
        for (int d : kDigits) shown += Text(d);
        return shown;
    };
    // The digits are worked out before the carrier in a frame, so they still show 1200 while the
    // carrier has moved on to 1100.
    gauge.Frame();
    EXPECT_EQ(digits(), "1200");
    EXPECT_EQ(Text(kCarrier), "1100.00");
    gauge.Frame();
    EXPECT_EQ(digits(), "1100");
}

}  // namespace
