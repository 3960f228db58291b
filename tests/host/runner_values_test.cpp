// The simulation's values reach a gauge in its runner at the next frame:
// only what changed is sent, so a value changed, changed back or changed
// again must each be shown, and a value the host never changes stays as the
// runner first read it.
#include <gtest/gtest.h>

#include <string>

#include "bcd.h"
#include "layout_panel.h"
#include "result_assertion.h"

namespace {

constexpr uint32_t kTransponderCode = 38;  // a BCD word, as the model keeps it
// The display shows a code two frames after it changes; one more for good measure.
constexpr int kFramesToShow = 3;

std::string CodeShown(const host::PanelGauge& transponder) {
    std::string digits;
    for (const host::ElementText& t : transponder.Texts())
        if (t.element >= 1 && t.element <= 4) digits += t.text;
    return digits;
}

TEST(RunnerValues, AValueChangedInTheHostIsShownInTheRunnerEveryTime) {
    host::Result<host::PanelLayout> layout = host::LayoutOfInput("modules/XPDR_ORNAK.gau");
    ASSERT_TRUE(test::Ok(layout));
    host::LayoutPanel panel(*layout, host::kDefaultHangSeconds, host::Isolation::kRunners);
    ASSERT_EQ(panel.PlaceGauges("").front().state, host::GaugeOutcome::kPlaced);
    panel.SetValues();
    panel.Start();
    panel.RunFrames();
    host::PanelGauge& transponder = panel.panel().gauge(0);
    ASSERT_EQ(transponder.in_process(), nullptr) << "the gauge runs in a runner";
    ASSERT_EQ(CodeShown(transponder), "4521") << "the model's starting code";
    for (int code : {1200, 4521, 4521, 7777, 1200}) {
        panel.host().variables().SetWord(kTransponderCode, test::Bcd(code));
        for (int i = 0; i < kFramesToShow; ++i) panel.panel().Frame();
        EXPECT_EQ(CodeShown(transponder), std::to_string(code));
    }
    EXPECT_TRUE(panel.panel().Stopped().empty()) << panel.panel().Stopped().front();
}

}  // namespace
