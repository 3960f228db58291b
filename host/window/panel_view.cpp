/*
 * Works out where the panel picture sits in the view and which panel pixel lies under a view
 * pixel. Only the sizes, the mode and the scroll offset asked for are stored; the rectangles are
 * worked out at each call, so they follow a change of size at once. ScrollTo clamps to the sizes
 * of the moment, so set these first.
 */
#include "panel_view.h"

#include <algorithm>
#include <cmath>

namespace panelwindow {

void PanelView::SetPanel(int width, int height) {
    // At least 1, since Shown divides by the panel's size.
    panel_width_ = std::max(width, 1);
    panel_height_ = std::max(height, 1);
}

void PanelView::SetView(int width, int height) {
    view_width_ = std::max(width, 1);
    view_height_ = std::max(height, 1);
}

void PanelView::SetMode(ViewMode mode) { mode_ = mode; }

void PanelView::ScrollTo(int x, int y) {
    scroll_x_ = std::clamp(x, 0, max_scroll_x());
    scroll_y_ = std::clamp(y, 0, max_scroll_y());
}

int PanelView::max_scroll_x() const { return std::max(panel_width_ - view_width_, 0); }

int PanelView::max_scroll_y() const { return std::max(panel_height_ - view_height_, 0); }

bool PanelView::Scaled() const {
    return mode_ == ViewMode::kFit && (panel_width_ > view_width_ || panel_height_ > view_height_);
}

// Scaled by one factor for both axes, so the gauges keep their shape.
ViewRect PanelView::Shown() const {
    if (!Scaled()) return {0, 0, std::min(panel_width_, view_width_), std::min(panel_height_, view_height_)};
    // The smaller factor lets both sides fit: a 1000x500 panel in a 500x400 view has 0.5 and 0.8,
    // and shows at 500x250.
    double scale = std::min(double(view_width_) / panel_width_, double(view_height_) / panel_height_);
    return {0, 0, std::max(1, int(std::lround(panel_width_ * scale))),
            std::max(1, int(std::lround(panel_height_ * scale)))};
}

ViewRect PanelView::ShownPart() const {
    if (Scaled()) return {0, 0, panel_width_, panel_height_};
    ViewRect shown = Shown();
    int x = mode_ == ViewMode::kScroll ? scroll_x() : 0, y = mode_ == ViewMode::kScroll ? scroll_y() : 0;
    return {x, y, shown.width, shown.height};
}

// A scaled view pixel shows the panel pixel under its centre.
void PanelView::ViewToPanel(int x, int y, int* panel_x, int* panel_y) const {
    // With 1000 panel pixels shown on 500, view x 10 gives 10.5 * 1000 / 500 = 21. Floor, unlike a
    // plain cast, keeps a point left of the picture negative.
    ViewRect shown = Shown(), part = ShownPart();
    if (!Scaled()) {
        *panel_x = part.x + x;
        *panel_y = part.y + y;
        return;
    }
    *panel_x = int(std::floor((x + 0.5) * part.width / shown.width));
    *panel_y = int(std::floor((y + 0.5) * part.height / shown.height));
}

ScrollBarsNeeded PanelView::BarsNeeded(int outer_width, int outer_height, int bar_width, int bar_height) const {
    bool horizontal = panel_width_ > outer_width;
    bool vertical = panel_height_ > outer_height - (horizontal ? bar_height : 0);
    // An 800x600 panel in an 810x590 view needs the vertical bar; 16 pixels thick, it leaves 794,
    // so the horizontal one comes too. No third check is needed, as both are then on.
    if (vertical && !horizontal) horizontal = panel_width_ > outer_width - bar_width;
    return {horizontal, vertical};
}

}  // namespace panelwindow
