// How the panel picture sits in the window's view when the view is smaller
// than the panel: at its own pixels, scrolled to an offset, or scaled down to
// fit whole. Either way a point of the view maps to the panel pixel under it,
// for clicks and cursors. A panel that fits the view shows whole at its own
// pixels in both modes.
#pragma once

#include <algorithm>

namespace panelwindow {

enum class ViewMode { kScroll, kFit };

struct ViewRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const ViewRect&) const = default;
};

struct ScrollBarsNeeded {
    bool horizontal = false, vertical = false;
    bool operator==(const ScrollBarsNeeded&) const = default;
};

class PanelView {
public:
    // Sizes in pixels; a size below 1 counts as 1.
    void SetPanel(int width, int height);
    void SetView(int width, int height);
    void SetMode(ViewMode mode);
    ViewMode mode() const { return mode_; }
    int panel_width() const { return panel_width_; }
    int panel_height() const { return panel_height_; }

    // Scroll mode: the panel pixel at the view's top left, held within the
    // panel. Fit mode keeps it for when scrolling comes back.
    void ScrollTo(int x, int y);
    // The place scrolled to, within the panel and view as they are now; the
    // place asked for is kept while the view changes size (its scroll bars
    // come and go), so the session's scroll survives a switch to fitting.
    int scroll_x() const { return std::clamp(scroll_x_, 0, max_scroll_x()); }
    int scroll_y() const { return std::clamp(scroll_y_, 0, max_scroll_y()); }
    // The largest offsets ScrollTo takes: 0 where the panel fits.
    int max_scroll_x() const;
    int max_scroll_y() const;

    // Where the panel picture shows in the view and at what size: the part
    // of it the view holds, and the part of the panel that is.
    ViewRect Shown() const;
    ViewRect ShownPart() const;
    // The panel pixel under a view pixel (possibly outside the panel).
    void ViewToPanel(int x, int y, int* panel_x, int* panel_y) const;

    // Which scroll bars a view of this outer size needs in scroll mode to
    // show the whole panel, given the bars' thickness: a bar takes room from
    // the view, so one may bring the other.
    ScrollBarsNeeded BarsNeeded(int outer_width, int outer_height, int bar_width, int bar_height) const;

private:
    bool Scaled() const;
    int panel_width_ = 1, panel_height_ = 1;
    int view_width_ = 1, view_height_ = 1;
    ViewMode mode_ = ViewMode::kFit;
    int scroll_x_ = 0, scroll_y_ = 0;
};

}  // namespace panelwindow
