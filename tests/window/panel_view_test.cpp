// Where a view pixel lands on a panel larger than the view, scrolled or
// scaled to fit, and which scroll bars scrolling needs.
#include <gtest/gtest.h>

#include "panel_view.h"

namespace {

using panelwindow::PanelView;
using panelwindow::ScrollBarsNeeded;
using panelwindow::ViewMode;
using panelwindow::ViewRect;

// Gives each case a view with mode and both sizes set, so a test only has to scroll and ask. No
// scroll is requested here; a test that needs an offset calls ScrollTo on the result.
PanelView View(int panel_width, int panel_height, int view_width, int view_height, ViewMode mode) {
    PanelView view;
    view.SetMode(mode);
    view.SetPanel(panel_width, panel_height);
    view.SetView(view_width, view_height);
    return view;
}

TEST(PanelView, ViewPixelsLandOnThePanelPixelUnderThem) {
    // scroll_x and scroll_y are the offset asked for, which may lie outside the panel; panel_x and
    // panel_y show the offset that was really used.
    struct Case {
        const char* what;
        int panel_width, panel_height, view_width, view_height;
        ViewMode mode;
        int scroll_x, scroll_y;
        int view_x, view_y;
        int panel_x, panel_y;
    };
    // The scaled rows expect the panel pixel under the middle of the view pixel, rounded down. At
    // half size, view x 100 gives 100.5 * 2 = 201, not 200; at a third, view y 999 gives 999.5 * 3
    // = 2998.5, so 2998.
    const Case cases[] = {
        {"fitting panel, fit mode: its own pixels", 400, 300, 600, 500, ViewMode::kFit, 0, 0, 123, 45, 123, 45},
        {"fitting panel, scroll mode: nothing to scroll", 400, 300, 600, 500, ViewMode::kScroll, 50, 50, 123, 45, 123,
         45},
        {"half size: a view pixel covers two", 2000, 1000, 1000, 800, ViewMode::kFit, 0, 0, 100, 50, 201, 101},
        {"half size, last view pixel: last panel pixel", 2000, 1000, 1000, 800, ViewMode::kFit, 0, 0, 999, 499, 1999,
         999},
        {"tall panel: the height sets the scale", 1000, 3000, 800, 1000, ViewMode::kFit, 0, 0, 10, 999, 31, 2998},
        {"scrolled: offset added", 2000, 1500, 800, 600, ViewMode::kScroll, 300, 700, 10, 20, 310, 720},
        {"scrolled past the end: held at the end", 2000, 1500, 800, 600, ViewMode::kScroll, 5000, 5000, 0, 0, 1200,
         900},
        {"scrolled before the start: held at 0", 2000, 1500, 800, 600, ViewMode::kScroll, -40, -1, 5, 6, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelView view = View(c.panel_width, c.panel_height, c.view_width, c.view_height, c.mode);
        // Scrolling comes after the sizes because they set its limit: 2000 - 800 = 1200 across,
        // 1500 - 600 = 900 down.
        view.ScrollTo(c.scroll_x, c.scroll_y);
        // No case expects -1, so an output left unwritten fails.
        int x = -1, y = -1;
        view.ViewToPanel(c.view_x, c.view_y, &x, &y);
        EXPECT_EQ(x, c.panel_x);
        EXPECT_EQ(y, c.panel_y);
    }
}

TEST(PanelView, FitShowsTheWholePanelInItsShapeAndScrollShowsAViewfulOfIt) {
    PanelView fit = View(2400, 1600, 1200, 1000, ViewMode::kFit);
    // The width needs 2400 / 1200 = 2, the height only 1600 / 1000 = 1.6; the stronger reduction
    // wins, and 1600 / 2 = 800 leaves 200 view rows unused.
    EXPECT_EQ(fit.Shown(), (ViewRect{0, 0, 1200, 800})) << "the width sets the scale: 1/2";
    EXPECT_EQ(fit.ShownPart(), (ViewRect{0, 0, 2400, 1600}));

    PanelView scroll = View(2400, 1600, 1200, 1000, ViewMode::kScroll);
    scroll.ScrollTo(700, 250);
    EXPECT_EQ(scroll.Shown(), (ViewRect{0, 0, 1200, 1000}));
    EXPECT_EQ(scroll.ShownPart(), (ViewRect{700, 250, 1200, 1000}));
    EXPECT_EQ(scroll.max_scroll_x(), 1200);
    EXPECT_EQ(scroll.max_scroll_y(), 600);

    scroll.SetMode(ViewMode::kFit);
    scroll.SetMode(ViewMode::kScroll);
    EXPECT_EQ(scroll.ShownPart(), (ViewRect{700, 250, 1200, 1000})) << "the scroll stays through a fit";
    // The limits shrink to 2400 - 2000 = 400 and 1600 - 1500 = 100, both below the offset of 700,
    // 250.
    scroll.SetView(2000, 1500);
    EXPECT_EQ(scroll.ShownPart(), (ViewRect{400, 100, 2000, 1500}))
        << "a larger view: the offset held within the panel";

    PanelView small = View(300, 200, 800, 600, ViewMode::kScroll);
    EXPECT_EQ(small.Shown(), (ViewRect{0, 0, 300, 200})) << "a panel smaller than the view: its own size";
    // The difference 300 - 800 is negative, yet the limit stops at 0.
    EXPECT_EQ(small.max_scroll_x(), 0);
}

TEST(PanelView, ScrollBarsAsTheirRoomRequires) {
    struct Case {
        const char* what;
        int panel_width, panel_height;
        // Horizontal bar first, then vertical.
        ScrollBarsNeeded needed;
    };
    // A view 1000 x 800 outside, bars 16 thick.
    const Case cases[] = {
        {"fits", 1000, 800, {false, false}},
        {"too wide", 1200, 700, {true, false}},
        {"too tall", 900, 900, {false, true}},
        {"both", 1200, 900, {true, true}},
        {"the horizontal bar leaves too little height", 1200, 790, {true, true}},
        {"the vertical bar leaves too little width", 990, 900, {true, true}},
        {"fits beside both bars' room but needs neither", 990, 790, {false, false}},
    };
    // One bar can force the other: at 1200 x 790 the horizontal bar leaves 800 - 16 = 784 rows,
    // fewer than 790. At 990 x 790 neither bar is needed to begin with, so their thickness must
    // not count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelView view = View(c.panel_width, c.panel_height, 1000, 800, ViewMode::kScroll);
        EXPECT_EQ(view.BarsNeeded(1000, 800, 16, 16), c.needed);
    }
}

}  // namespace
