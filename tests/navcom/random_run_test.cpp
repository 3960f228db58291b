// A long random run of clicks, supply and ident changes, services and tuning,
// checked step by step against the reference model of the radio written from
// its rules (tests/support).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "radio.h"

namespace {

using namespace test;

using RadioRandomRun = Radio;

// Each step applies one random action to the loaded gauge and the same action to RadioModel, then
// compares hidden bits, texts, key events and sounds. Supply and ident changes go to the host at
// once, but the model gets them only as arguments of its next service call, so both sides must
// agree on when a change takes effect. State carries over through all 20,000 steps.
TEST_F(RadioRandomRun, MatchesTheModel) {
    // The fixed seed repeats the same run with the same standard library, so a failing step number
    // can be reached again.
    std::mt19937 random(20240611);
    auto pick = [&](int n) { return int(std::uniform_int_distribution<int>(0, n - 1)(random)); };
    const double supplies[] = {1.0, 1.0, 1.5, 0.0, 2.0, 0.99, -1.0, std::nan("")};
    const double idents[] = {0.0, 1.0, 1.5, 2.0, 0.99};
    // Service numbers other than 6 and 10, which have branches of their own below.
    const int32_t others[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 13, 1000, -1};

    RadioModel model;
    double supply_now = 0, ident_now = 0;
    uint32_t words[4] = {0, 0, 0, 0};
    std::vector<uint32_t> expected_events;
    size_t expected_sounds = 0, checked_events = 0;

    for (int step = 0; step < 20000; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // Out of 100: 50 clicks, 15 service 6, 10 supply changes, 5 ident changes, 3 service 10, 5
        // other services and 12 new frequency words.
        int action = pick(100);
        if (action < 50) {
            // A click anywhere inside a random control's box.
            Control c = Control(1 + pick(15));
            const AreaBox& b = BoxOf(c);
            ASSERT_TRUE(gauge.Click(b.x + pick(b.width), b.y + pick(b.height)));
            bool sound;
            // The model's click runs once, before the loop body, so sound is set even when no
            // event comes back.
            for (uint32_t e : model.Click(c, sound)) expected_events.push_back(e);
            expected_sounds += sound;
        } else if (action < 65) {
            gauge.Service(6);
            model.Service(6, supply_now, ident_now);
        } else if (action < 75) {
            supply_now = supplies[pick(8)];
            Supply(supply_now);
        } else if (action < 80) {
            ident_now = idents[pick(5)];
            IdentState(ident_now);
        } else if (action < 83) {
            gauge.Service(10);
            model.Service(10, supply_now, ident_now);
        } else if (action < 88) {
            int32_t n = others[pick(14)];
            gauge.Service(n);
            model.Service(n, supply_now, ident_now);
        } else {
            int i = pick(4);
            words[i] = Bcd(pick(10000));
            host.variables().SetWord(kFrequencyTokens[i], words[i]);
        }

        gauge.RefreshElements();
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(Hidden(kFrequencyTexts[i]), !model.powered);
            ASSERT_EQ(Text(kFrequencyTexts[i]), FrequencyText(words[i]));
        }
        ASSERT_EQ(Hidden(kComSwap), !model.powered);
        ASSERT_EQ(Hidden(kNavSwap), !model.powered);
        ASSERT_EQ(Hidden(kPowerKnobOff), model.switch_on == 1);
        ASSERT_EQ(Hidden(kKnob25kPulled), model.pull25k == 0);
        ASSERT_EQ(Hidden(kIdentKnobPulled), !RadioModel::TruncatesToOne(model.ident));
        ASSERT_EQ(host.key_events().size(), expected_events.size());
        // checked_events persists across steps, so only new events are compared. The size check
        // above keeps the index within both lists.
        for (; checked_events < expected_events.size(); ++checked_events)
            ASSERT_EQ(host.key_events()[checked_events].id, expected_events[checked_events]);
        ASSERT_EQ(host.sounds().size(), expected_sounds);
    }
    for (const host::KeyEvent& e : host.key_events()) EXPECT_EQ(e.value, 0);
    EXPECT_TRUE(host.faults().empty());
}

}  // namespace
