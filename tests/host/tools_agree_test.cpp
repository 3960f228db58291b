// panelhost --describe and gaugecheck study a gauge through the same pieces:
// the same one-gauge run, the same point to click each area at, one the hit
// test really takes to that area even where an earlier area covers its
// middle, and the same tokens read. Held side by side on the five modules
// and on fixtures whose areas overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check_panel.h"
#include "covered_geometry.h"
#include "fixture_geometry.h"
#include "standard_run.h"

namespace {

const char* const kModules[] = {
    "modules/KAVORN_CHT.gau",       "modules/KAVORN_FUEL.gau",   "modules/LUNDAR_TRIM.gau",
    "modules/XPDR_ORNAK.gau",       "modules/NAVCOM1_ORNAK.gau", "fixtures/fixture_second_generation.gau",
    "fixtures/fixture_covered.gau",
};

// What gaugecheck sees of a freshly started gauge, after the frames
// --describe observes.
struct CheckView {
    std::vector<host::CheckPanel::AreaClick> clicks;
    std::vector<uint32_t> tokens;
};

CheckView ViewOf(const std::string& path) {
    CheckView view;
    host::CheckPanel panel(path);
    EXPECT_TRUE(panel.placed().ok()) << panel.placed().message();
    if (!panel.placed()) return view;
    panel.panel().Start();
    for (int i = 0; i < host::kObservedFrames; ++i) panel.panel().Frame();
    view.clicks = panel.ClicksOnEveryArea();
    view.tokens = panel.TokensRead();
    return view;
}

std::vector<uint32_t> Sorted(std::vector<uint32_t> tokens) {
    std::sort(tokens.begin(), tokens.end());
    tokens.erase(std::unique(tokens.begin(), tokens.end()), tokens.end());
    return tokens;
}

// Every token the description names: asked for in the run, or in an element's record.
std::vector<uint32_t> DescribedTokens(const host::ModuleDescription& d) {
    std::vector<uint32_t> tokens = d.initialized_tokens;
    tokens.insert(tokens.end(), d.looked_up_tokens.begin(), d.looked_up_tokens.end());
    for (const host::ElementDescription& e : d.elements)
        for (const host::VariableReference& v : e.variables) tokens.push_back(v.token);
    return Sorted(tokens);
}

TEST(ToolsAgree, ClickTheSamePointsAndReadTheSameTokens) {
    for (const char* path : kModules) {
        SCOPED_TRACE(path);
        host::Result<host::ModuleDescription> described = host::DescribeModule(path, host::kDefaultHangSeconds);
        ASSERT_TRUE(described) << described.message();
        CheckView checked = ViewOf(path);
        EXPECT_EQ(Sorted(checked.tokens), DescribedTokens(*described));
        int compared = 0;
        for (const host::AreaClick& d : described->clicks) {
            SCOPED_TRACE("area " + std::to_string(d.area));
            auto same_area = [&](const host::CheckPanel::AreaClick& c) { return c.area == d.area; };
            auto first = std::find_if(checked.clicks.begin(), checked.clicks.end(), same_area);
            if (d.kind.empty()) {
                // Not clicked for want of a point or of a click it takes: gaugecheck leaves it too.
                if (d.not_clicked.find("no point") != std::string::npos ||
                    d.not_clicked.find("take no click") != std::string::npos) {
                    EXPECT_EQ(first, checked.clicks.end()) << d.not_clicked;
                }
                continue;
            }
            ASSERT_NE(first, checked.clicks.end()) << "gaugecheck does not click it";
            EXPECT_EQ(first->kind->name, d.kind) << "the first kind it takes";
            EXPECT_EQ(first->at.x, d.x);
            EXPECT_EQ(first->at.y, d.y);
            ++compared;
        }
        if (!described->clicks.empty()) {
            EXPECT_GT(compared, 0) << "no click to compare";
        }
    }
}

// Where the middle of a box goes to an earlier area, both click a point that
// the area's own function answers; an area wholly under another is clicked by
// neither; and one hanging off the gauge is clicked on it.
TEST(ToolsAgree, ClickAnAreaWhereItsOwnFunctionAnswers) {
    using namespace fixture::covered;
    const std::string path = "fixtures/fixture_covered.gau";
    host::Result<host::ModuleDescription> described = host::DescribeModule(path, host::kDefaultHangSeconds);
    ASSERT_TRUE(described) << described.message();
    const struct {
        int area;
        uint32_t event;  // 0: not clicked
    } expected[] = {{1, kKnobEvent}, {2, kBehindEvent}, {3, 0}, {4, kOverhangEvent}};
    ASSERT_EQ(described->clicks.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const host::AreaClick& click = described->clicks[i];
        SCOPED_TRACE("area " + std::to_string(click.area));
        ASSERT_EQ(click.area, expected[i].area);
        if (!expected[i].event) {
            EXPECT_EQ(click.kind, "") << "clicked at " << click.x << "," << click.y;
            continue;
        }
        ASSERT_EQ(click.key_events.size(), 1u) << click.not_clicked;
        EXPECT_EQ(click.key_events[0].id, expected[i].event);
    }
    const host::AreaClick& behind = described->clicks[1];
    EXPECT_FALSE(behind.x == kBehind.x + kBehind.width / 2 && behind.y == kBehind.y + kBehind.height / 2)
        << "its middle lies under the knob";
    const host::AreaClick& overhang = described->clicks[3];
    EXPECT_EQ(overhang.kind, "right");
    EXPECT_LT(overhang.x, fixture::second::kWidth);
    EXPECT_LT(overhang.y, fixture::second::kHeight);

    // gaugecheck's clicks, every kind of every area, each reach the area's own function.
    host::CheckPanel panel(path);
    ASSERT_TRUE(panel.placed().ok()) << panel.placed().message();
    panel.panel().Start();
    panel.panel().Frame();
    const uint32_t events[] = {0, kKnobEvent, kBehindEvent, kUnderKnobEvent, kOverhangEvent};
    std::vector<host::CheckPanel::AreaClick> clicks = panel.ClicksOnEveryArea();
    EXPECT_EQ(clicks.size(), 4u) << "the knob twice, the box behind it, the overhang; none under the knob";
    for (const host::CheckPanel::AreaClick& click : clicks) {
        SCOPED_TRACE("area " + std::to_string(click.area) + ", " + click.kind->name);
        panel.host().ClearLogs();
        panel.gauge().Click(click.at.x, click.at.y, click.kind->flag);
        ASSERT_EQ(panel.host().key_events().size(), 1u);
        EXPECT_EQ(panel.host().key_events()[0].id, events[click.area]);
    }
}

}  // namespace
