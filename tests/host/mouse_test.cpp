// Hit testing: child areas in list order, the first whose box holds the click
// and whose event flags admit its kind; boxes scale with the placement; a
// panel sends a click to the gauge under it, in that gauge's pixels.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fixture_geometry.h"
#include "limits_geometry.h"
#include "loaded_module.h"
#include "panel.h"
#include "result_assertion.h"

namespace {

using namespace test;
using fixture::PointValue;

// One click and its expected outcome. The value is the point packed by PointValue, measured from
// the corner of the area that takes the click; it is not looked at when event is 0.
struct ClickCase {
    const char* what;
    int x, y;
    uint32_t kind;
    uint32_t event;  // 0: no area takes it
    int32_t value;
};

// Runs the cases in order against one gauge, which the caller must already have started. Each case
// checks Click, AreaAt and the host's log of key events against each other.
void ExpectClicks(host::Host& host, host::PlacedGauge& gauge, const std::vector<ClickCase>& cases) {
    for (const ClickCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is emptied for each case because the checks below expect exactly one event, or
        // none, from this click alone.
        host.ClearLogs();
        EXPECT_EQ(gauge.Click(c.x, c.y, c.kind), c.event != 0);
        // AreaAt must agree with Click about whether an area takes the point. The log is read only
        // after both calls, so a lookup that sent an event of its own would fail the count.
        EXPECT_EQ(gauge.AreaAt(c.x, c.y, c.kind) != nullptr, c.event != 0);
        if (c.event == 0) {
            EXPECT_TRUE(host.key_events().empty());
            continue;
        }
        // Fatal, since the next lines index the first event. It leaves only this function: the
        // remaining cases are skipped, but the calling test goes on.
        ASSERT_EQ(host.key_events().size(), 1u);
        EXPECT_EQ(host.key_events()[0].id, c.event);
        EXPECT_EQ(host.key_events()[0].value, c.value) << "point relative to the area's box";
    }
}

TEST(MouseAreas, FirstAreaInListOrderThatHoldsThePointAndAdmitsTheKindTakesTheClick) {
    using namespace fixture::second;
    LoadedModule loaded("fixture_second_generation", "fixtures");
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Start();
    // The cases pin down half-open boxes. B starts at (30, 0), so a click at (40, 10) reports (10,
    // 10); its last pixel (89, 59) reports (59, 59), and x = 90 already falls to C. C starts at
    // the gauge's corner and reports points unchanged.
    ExpectClicks(
        loaded.host, gauge,
        {
            {"left in A only: A refuses left, C takes it", 10, 10, kLeftClick, kAreaCEvent, PointValue(10, 10)},
            {"right in A only", 10, 10, kRightClick, kAreaAEvent, PointValue(10, 10)},
            {"left where A and B overlap: B", 40, 10, kLeftClick, kAreaBEvent, PointValue(10, 10)},
            {"right where A and B overlap: A, first in the list", 40, 10, kRightClick, kAreaAEvent, PointValue(40, 10)},
            {"left edge of B belongs to B", 30, 0, kLeftClick, kAreaBEvent, PointValue(0, 0)},
            {"just left of B", 29, 0, kLeftClick, kAreaCEvent, PointValue(29, 0)},
            {"last pixel of B", 89, 59, kLeftClick, kAreaBEvent, PointValue(59, 59)},
            {"just right of B", 90, 10, kLeftClick, kAreaCEvent, PointValue(90, 10)},
            {"right edge of A is outside A", 60, 10, kRightClick, kAreaCEvent, PointValue(60, 10)},
            {"middle click: no area admits it", 40, 10, kMiddleClick, 0, 0},
            {"drag: no area admits it", 40, 10, kLeftDrag, 0, 0},
            {"outside the gauge", 120, 10, kLeftClick, 0, 0},
            {"above the gauge", 10, -1, kLeftClick, 0, 0},
        });
}

// Areas after the parent's end marker are past the end of the list, though
// the list's own end comes later.
TEST(MouseAreas, TheParentsEndMarkerEndsTheList) {
    using namespace fixture::limits;
    LoadedModule loaded("fixture_limits", "fixtures");
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Start();
    // The second area starts at (0, 30), so a click at (10, 40) reports (10, 10).
    ExpectClicks(loaded.host, gauge,
                 {
                     {"left in the first area", 10, 10, kLeftClick, kAreaLEvent, PointValue(10, 10)},
                     {"middle in the second", 10, 40, kMiddleClick, kAreaMEvent, PointValue(10, 10)},
                     {"left below the first: only the area past the end takes it", 10, 40, kLeftClick, 0, 0},
                     {"right: only the area past the end takes it", 100, 50, kRightClick, 0, 0},
                 });
    EXPECT_EQ(gauge.ChildAreas().size(), 2u);
}

TEST(MouseAreas, BoxesScaleWithTheInstalledSize) {
    using namespace fixture::first;
    LoadedModule loaded("fixture_first_generation", "fixtures");
    // Installed at twice its own size, so that a box left unscaled, or a point reported in
    // unscaled pixels, gives a different answer.
    host::PlacedGauge gauge(loaded.host, *loaded.module, 0, 0, 2 * kSize, 2 * kSize);
    gauge.Start();
    // The area's edge at 80 moves to 160: 159 is the last pixel inside and 160 the first outside.
    // The reported point is not divided back, so (100, 60) stays (100, 60).
    ExpectClicks(
        loaded.host, gauge,
        {
            {"inside the doubled box, in installed pixels", 100, 60, kLeftClick, kClickEvent, PointValue(100, 60)},
            {"far corner of the doubled box", 159, 159, kLeftDrag, kClickEvent, PointValue(159, 159)},
            {"past the doubled box", 160, 10, kLeftClick, 0, 0},
            {"a kind the area refuses", 10, 10, kRightClick, 0, 0},
        });
}

// The same point is clicked before Start, after it and after Shutdown, so only the gauge's state
// can account for the different answers.
TEST(MouseAreas, FirstGenerationTakesNoClickOnceItsListIsUnregistered) {
    using namespace fixture::first;
    LoadedModule loaded("fixture_first_generation", "fixtures");
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    EXPECT_FALSE(gauge.Click(10, 10)) << "not installed yet";
    gauge.Start();
    EXPECT_TRUE(gauge.Click(10, 10));
    gauge.Shutdown();
    EXPECT_FALSE(gauge.Click(10, 10));
}

TEST(MouseAreas, AGaugeWithoutChildAreasTakesNoClick) {
    LoadedModule loaded("KAVORN_CHT");
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Start();
    for (auto [x, y] : {std::pair{0, 0}, {67, 91}, {137, 137}}) EXPECT_FALSE(gauge.Click(x, y));
    EXPECT_TRUE(loaded.host.key_events().empty());
}

TEST(PanelClicks, GoToTheTopmostGaugeUnderThePointInItsOwnPixels) {
    using namespace fixture;
    host::Host host;
    host.pass_sounds_on = false;
    host::Panel panel(host);
    // The order of these placements is the stacking order that the overlap cases below depend on;
    // moving one changes which gauge is on top.
    ASSERT_TRUE(test::Ok(panel.Place(ModulePath("KAVORN_CHT"), 0, 0, 0, 0)));
    ASSERT_TRUE(test::Ok(panel.Place(ModulePath("fixture_second_generation", "fixtures"), 100, 50, 0, 0)));
    ASSERT_TRUE(test::Ok(panel.Place(ModulePath("fixture_first_generation", "fixtures"), 150, 200, 160, 160)));
    // Placed last, over the second-generation gauge's right end.
    ASSERT_TRUE(test::Ok(panel.Place(ModulePath("fixture_first_generation", "fixtures"), 200, 80, 0, 0)));
    panel.Start();
    // Points are in panel pixels, values in the pixels of the gauge that answers. (140, 60) less
    // the gauge's corner (100, 50) is (40, 10), and less B's corner (30, 0) is (10, 10). In the
    // overlap, (210, 90) is (10, 10) to the top gauge but (110, 40) to the one below.
    const struct {
        const char* what;
        int x, y;
        uint32_t event;
        int32_t value;
        // Rows that give no kind are left clicks; only the last row overrides it, to get past the
        // top gauge.
        uint32_t kind = kLeftClick;
    } cases[] = {
        {"second-generation gauge over the dial", 140, 60, second::kAreaBEvent, PointValue(10, 10)},
        {"dial alone takes no click", 20, 20, 0, 0},
        {"scaled gauge", 250, 300, first::kClickEvent, PointValue(100, 100)},
        {"between gauges", 400, 100, 0, 0},
        {"overlapping gauges: the one placed last", 210, 90, first::kClickEvent, PointValue(10, 10)},
        {"overlapping gauges: the one below, where the top one refuses the kind", 210, 90, second::kAreaCEvent,
         PointValue(110, 40), kRightClick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.ClearLogs();
        EXPECT_EQ(panel.Click(c.x, c.y, c.kind), c.event != 0);
        ASSERT_EQ(host.key_events().size(), c.event ? 1u : 0u);
        if (c.event) {
            EXPECT_EQ(host.key_events()[0].id, c.event);
            EXPECT_EQ(host.key_events()[0].value, c.value);
        }
    }
}

}  // namespace

namespace {

// Any point a window or a layout can name reaches the hit test without an
// integer overflow: the far ends of the range simply miss every gauge.
TEST(MouseAreas, PointsAtTheEndsOfTheIntegerRangeMissEveryGauge) {
    host::Host host;
    host::Panel panel(host);
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("fixture_second_generation", "fixtures"), 100, 100, 0, 0)));
    // The negative corner matters: taking -50 from INT32_MAX would overflow an int, just as taking
    // 100 from INT32_MIN would for the first gauge. The installed size brings scaling into the
    // test as well.
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("fixture_second_generation", "fixtures"), -50, -50, 400, 400)));
    panel.Start();
    const int ends[] = {INT32_MIN, INT32_MIN + 1, INT32_MAX - 1, INT32_MAX};
    for (int x : ends)
        for (int y : ends)
            for (uint32_t kind : {kLeftClick, kRightClick}) {
                EXPECT_FALSE(panel.Click(x, y, kind)) << x << "," << y;
                // Asked directly as well, so the gauge's own hit test meets the extreme values
                // without the panel's placement coming first.
                EXPECT_FALSE(panel.gauge(0).Click(x, y, kind)) << x << "," << y;
            }
    // Checked once at the end: the log is not cleared in between, so an event from any of the
    // clicks would still be there.
    EXPECT_TRUE(host.key_events().empty());
}

}  // namespace
