#include "gauge_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "elements.h"
#include "fonts.h"
#include "stopped_mark.h"

namespace host {

namespace {

// Pixels; no display shows taller text.
constexpr int kTallestText = 1024;

Image ImageOf(const Bitmap& bitmap) {
    // Decoded bitmaps are opaque or transparent black: already premultiplied.
    return {bitmap.width, bitmap.height, bitmap.rgba};
}

// A pixel offset from a reading; a reading that is no number moves nothing.
double Offset(double reading, double scale) {
    double offset = reading * scale;
    return std::isfinite(offset) ? std::clamp(offset, -1e6, 1e6) : 0.0;
}

// The smallest rectangle holding every covered pixel of a mask.
Rect InkOf(const uint8_t* mask, int width, int height) {
    Rect ink{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (mask[size_t(y) * width + x]) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x + 1);
                ink.top = std::min(ink.top, y);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
    return ink;
}

}  // namespace

GaugeRenderer::GaugeRenderer(const PlacedGauge& gauge) : gauge_(gauge) {}

int GaugeRenderer::X(double gauge_x) const { return gauge_.x() + int(std::lround(gauge_x * sx_)); }
int GaugeRenderer::Y(double gauge_y) const { return gauge_.y() + int(std::lround(gauge_y * sy_)); }

void GaugeRenderer::FaultOnce(Prepared& p, const std::string& what) {
    if (p.reported) return;
    p.reported = true;
    gauge_.host().Fault(ElementName(gauge_.module(), p.element) + ": " + what);
}

bool GaugeRenderer::PrepareIfNeeded() {
    const GaugeModule& module = gauge_.module();
    int width = gauge_.width(), height = gauge_.height();
    int natural_width = gauge_.bitmap_width(), natural_height = gauge_.bitmap_height();
    if (module.tree.empty() || width <= 0 || height <= 0 || natural_width <= 0 || natural_height <= 0) return false;
    if (width == prepared_width_ && height == prepared_height_ && prepared_tree_ == module.tree_version) return true;

    prepared_tree_ = module.tree_version;
    prepared_width_ = width;
    prepared_height_ = height;
    sx_ = double(width) / natural_width;
    sy_ = double(height) / natural_height;
    elements_.clear();
    for (auto [element, state] : module.tree) {
        Prepared& p = elements_.emplace_back();
        p.element = element;
        p.state = state;
        for (const std::optional<Bitmap>& bitmap : state->images) {
            if (!bitmap) {
                p.images.emplace_back();
            } else if (element->element_kind == kNeedle) {
                p.images.push_back(ImageOf(*bitmap));  // turned and scaled together at every frame
            } else {
                // Scaled so that neighbouring elements keep meeting on whole pixels.
                int w = int(std::lround((element->position_x + bitmap->width) * sx_)) -
                        int(std::lround(element->position_x * sx_));
                int h = int(std::lround((element->position_y + bitmap->height) * sy_)) -
                        int(std::lround(element->position_y * sy_));
                Image natural = ImageOf(*bitmap);
                Image& image =
                    p.images.emplace_back(w == natural.width && h == natural.height ? natural : Scaled(natural, w, h))
                        .value();
                IndexRuns(image);
            }
        }
    }
    return true;
}

void GaugeRenderer::Draw(Canvas& canvas) {
    // A stopped module's records may be half-written: none of them is read.
    if (gauge_.stopped()) return DrawStoppedMark(canvas, gauge_.x(), gauge_.y(), gauge_.width(), gauge_.height());
    if (!PrepareIfNeeded()) return;
    clip_ = {gauge_.x(), gauge_.y(), gauge_.x() + prepared_width_, gauge_.y() + prepared_height_};
    for (Prepared& p : elements_) {
        gauge_.host().guard().NoteProgress();
        if (p.element->image_flags & kHiddenFlag) continue;
        switch (p.element->element_kind) {
        case kStaticImage: DrawStatic(canvas, p); break;
        case kNeedle: DrawNeedle(canvas, p); break;
        case kSlider: DrawSlider(canvas, p); break;
        case kIcon: DrawIcon(canvas, p); break;
        case kString: DrawString(canvas, p); break;
        default:
            FaultOnce(p, "element kind " + std::to_string(p.element->element_kind) + " is not one the host draws");
            break;
        }
    }
}

void GaugeRenderer::DrawStatic(Canvas& canvas, Prepared& p) {
    if (p.images.empty() || !p.images[0]) {
        FaultOnce(p, "bitmap " + std::to_string(p.element->resource_id) + " missing; not drawn");
        return;
    }
    DrawImage(canvas, *p.images[0], X(p.element->position_x), Y(p.element->position_y), clip_);
}

void GaugeRenderer::DrawNeedle(Canvas& canvas, Prepared& p) {
    if (p.images.empty() || !p.images[0]) {
        FaultOnce(p, "needle bitmap " + std::to_string(p.element->resource_id) + " missing; not drawn");
        return;
    }
    // The table is read through the module's image at every frame, as the
    // module holds it now; only a table the module holds whole is used.
    const auto& needle = *reinterpret_cast<const NeedleElement*>(p.element);
    ReadTable(gauge_.module().image(), GaugeModule::Address(p.element), &rows_, nullptr);
    if (rows_.empty() || rows_.size() != needle.table_rows) {
        FaultOnce(p, "needle has no usable table; not drawn");
        return;
    }
    p.table.clear();  // keeps its capacity: no allocation after the first frame
    for (const TableRow& row : rows_) p.table.push_back({row.x + 0.5, row.y + 0.5, row.value});
    const ElementHeader& e = *p.element;
    double pivot_x = e.position_x + 0.5, pivot_y = e.position_y + 0.5;
    double direction =
        needle::DirectionForValue(p.table.data(), p.table.size(), pivot_x, pivot_y, p.state->readings[0]);
    // The bitmap points along its +x axis, a quarter turn clockwise from up.
    double turn = (direction - 90.0) * std::numbers::pi / 180.0;
    double c = std::cos(turn), s = std::sin(turn);
    // Canvas point -> natural gauge point -> relative to the pivot -> turned
    // back -> needle bitmap point.
    double ox = gauge_.x() / sx_ + pivot_x, oy = gauge_.y() / sy_ + pivot_y;
    double bx = e.pivot_x + 0.5, by = e.pivot_y + 0.5;
    Affine to_needle{
        bx - c * ox - s * oy, c / sx_, s / sy_, by + s * ox - c * oy, -s / sx_, c / sy_,
    };
    double reduction = std::min(sx_, sy_);
    int samples = reduction < 1.0 ? int(std::ceil(1.0 / reduction)) : 1;
    DrawMapped(canvas, *p.images[0], to_needle, clip_, samples);
}

void GaugeRenderer::DrawSlider(Canvas& canvas, Prepared& p) {
    if (p.images.empty() || !p.images[0]) {
        FaultOnce(p, "slider bitmap " + std::to_string(p.element->resource_id) + " missing; not drawn");
        return;
    }
    const auto& slider = *reinterpret_cast<const SliderElement*>(p.element);
    // An axis without a variable stays still; a positive value moves the image
    // right, or up.
    double dx = slider.x_source.token ? Offset(p.state->readings[0], slider.x_scale) : 0.0;
    double dy = slider.y_source.token ? -Offset(p.state->readings[1], slider.y_scale) : 0.0;
    DrawImage(canvas, *p.images[0], X(p.element->position_x + dx), Y(p.element->position_y + dy), clip_);
}

void GaugeRenderer::DrawIcon(Canvas& canvas, Prepared& p) {
    double reading = p.state->readings[0];
    bool valid = reading >= 0 && reading < double(p.images.size());
    size_t index = valid ? size_t(reading) : 0;
    if (valid && p.images[index]) {
        DrawImage(canvas, *p.images[index], X(p.element->position_x), Y(p.element->position_y), clip_);
        p.reported_index.reset();
        return;
    }
    // Noted once per index asked for, not at every frame.
    bool same =
        p.reported_index && (*p.reported_index == reading || (std::isnan(reading) && std::isnan(*p.reported_index)));
    if (same) return;
    p.reported_index = reading;
    char what[160];
    // The images the host looked for, which an icon declaring too many exceeds.
    unsigned last = unsigned(p.images.empty() ? 0 : p.images.size() - 1);
    if (valid)
        std::snprintf(what, sizeof what, "icon image %zu (bitmap %d) does not exist; nothing drawn", index,
                      p.element->resource_id + int(index));
    else if (std::isnan(reading))
        std::snprintf(what, sizeof what, "icon callback returned NaN, outside images 0 to %u; nothing drawn", last);
    else
        std::snprintf(what, sizeof what, "icon callback returned %g, outside images 0 to %u; nothing drawn", reading,
                      last);
    gauge_.host().Fault(ElementName(gauge_.module(), p.element) + ": " + what);
}

void GaugeRenderer::DrawString(Canvas& canvas, Prepared& p) {
    const auto& string = *reinterpret_cast<const StringElement*>(p.element);
    const char* buffer = p.state->text.get();
    std::string_view text(buffer ? buffer : "", buffer ? strnlen(buffer, kTextBufferSize) : 0);
    int left = X(p.element->position_x), top = Y(p.element->position_y);
    int box_height = Y(p.element->position_y + string.box_height) - top;
    // Only the part of the box inside the gauge can show; a box reaching far
    // beyond it (every module's ends two pixels past the face) costs nothing.
    int width = std::min(X(p.element->position_x + string.box_width), clip_.right) - left;
    int height = std::min(box_height, clip_.bottom - top);
    if (text.empty() || width <= 0 || height <= 0) return;
    std::string_view face(string.font_name, strnlen(string.font_name, sizeof string.font_name));
    if (!p.font || face != p.font_request || string.font_weight != p.font_weight ||
        string.font_charset != p.font_charset || box_height != p.font_height) {
        p.font_request = face;
        p.font_weight = string.font_weight;
        p.font_charset = string.font_charset;
        p.font_height = box_height;
        // Character cells as high as the box.
        p.font = FontFor(p.font_request, string.font_weight, string.font_charset, std::min(box_height, kTallestText),
                         sx_ / sy_);
        p.mask_width = 0;  // rasterise again
    }
    if (text != p.text || width != p.mask_width || height != p.mask_height) {
        p.text = text;
        p.mask_width = width;
        p.mask_height = height;
        p.mask.resize(size_t(width) * height);
        RasterizeText(p.font, p.text, width, height, p.mask.data());
        p.ink = InkOf(p.mask.data(), width, height);
    }
    if (p.ink.empty()) return;
    // Only the inked part of the box is composited at every frame.
    const uint8_t* first = p.mask.data() + size_t(p.ink.top) * width + p.ink.left;
    DrawCoverage(canvas, first, width, p.ink.right - p.ink.left, p.ink.bottom - p.ink.top, left + p.ink.left,
                 top + p.ink.top, string.text_colour, clip_);
}

}  // namespace host
