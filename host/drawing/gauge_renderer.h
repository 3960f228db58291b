// Draws a placed gauge as the simulator would: its element chain composited
// in order over the canvas, from the records and the latest callback results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"
#include "compositing.h"
#include "gauge.h"
#include "needle_angle.h"

namespace host {

class GaugeRenderer {
public:
    explicit GaugeRenderer(const PlacedGauge& gauge);

    // Draws the gauge at its place on the canvas, clipped to its rectangle.
    // Draws nothing before the gauge is installed.
    void Draw(Canvas& canvas);

private:
    // What is prepared once per element for the placed size.
    struct Prepared {
        ElementHeader* element = nullptr;
        ElementState* state = nullptr;
        std::vector<std::optional<Image>> images;  // scaled to the placed size (needles: natural)
        std::vector<needle::TablePoint> table;     // needles: the rows, pixel centres
        // Strings: the font and the rasterised text, redone when either changes.
        std::string text;
        std::string font_request;
        int32_t font_weight = 0;
        uint32_t font_charset = 0;
        int font_height = 0;
        HFONT font = nullptr;
        std::vector<uint8_t> mask;
        int mask_width = 0, mask_height = 0;
        Rect ink;  // the covered part of the mask
        // The icon index last reported as missing, so a fault is noted once.
        std::optional<double> reported_index;
        bool reported = false;  // a fault already noted for this element's records
    };

    bool PrepareIfNeeded();
    void DrawStatic(Canvas& canvas, Prepared& p);
    void DrawNeedle(Canvas& canvas, Prepared& p);
    void DrawSlider(Canvas& canvas, Prepared& p);
    void DrawIcon(Canvas& canvas, Prepared& p);
    void DrawString(Canvas& canvas, Prepared& p);
    int X(double gauge_x) const;  // gauge pixels (natural size) to canvas pixels
    int Y(double gauge_y) const;
    void FaultOnce(Prepared& p, const std::string& what);

    const PlacedGauge& gauge_;
    std::vector<Prepared> elements_;
    int prepared_width_ = 0, prepared_height_ = 0;
    uint64_t prepared_tree_ = 0;  // the module's tree_version prepared for
    std::vector<TableRow> rows_;  // a needle's table as read at this frame
    double sx_ = 1, sy_ = 1;
    Rect clip_;
};

}  // namespace host
