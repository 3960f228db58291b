/*
 * Applies what a layout asks for to a panel whose gauges are placed, and words what is doubtful in
 * the result. The values go in first, then come the start, a first frame and the clicks. The
 * variable store notes reads during the start and first frame, and VariableWarnings goes by those
 * notes, so it has an answer only afterwards. One function works out the picture's size for both
 * the placement warnings and the size check, so they judge the same picture.
 */
#include "layout_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "bcd_words.h"
#include "path_names.h"
#include "picture_limits.h"
#include "simulation.h"
#include "wide_text.h"

namespace host {

bool LooksLikeModule(const std::string& path) {
    if (HasExtension(path, ".gau") || HasExtension(path, ".dll")) return true;
    if (HasExtension(path, ".ini")) return false;
    std::FILE* file = _wfopen(Wide(path).c_str(), L"rb");
    if (!file) return true;  // let the loader name the problem
    char magic[2] = {};
    size_t read = std::fread(magic, 1, 2, file);
    std::fclose(file);
    // A file shorter than two bytes is taken for a layout, as is one that does not begin with MZ.
    return read == 2 && magic[0] == 'M' && magic[1] == 'Z';
}

// The first frame, one for each click, then the layout's own: 2 clicks and 10 frames give 13.
// Ramps are given this count as their length, so it has to change along with StartWithLayoutClicks
// and LayoutPanel::RunFrames.
int LayoutRunFrames(const PanelLayout& layout) {
    return 1 + int(layout.clicks.size()) + layout.frames.value_or(kDefaultLayoutFrames);
}

void ApplyLayoutValues(Panel& panel, const PanelLayout& layout) {
    if (layout.bus) panel.simulation().SetBus(*layout.bus);
    VariableStore& store = panel.host().variables();
    const std::vector<VariableSetting>& settings = layout.variables;
    for (auto v = settings.begin(); v != settings.end(); ++v) {
        // The last setting of a token wins: with token 5 set to 1 and later to 2, the first is
        // passed over whole, so that a ramp it asks for is not begun either.
        if (std::any_of(v + 1, settings.end(), [&](const VariableSetting& later) { return later.token == v->token; }))
            continue;
        // A ramped variable still goes into the store below, at v->real, the value its ramp sets
        // out from.
        if (v->ramp_to) panel.simulation().Ramp(v->token, v->real, *v->ramp_to, LayoutRunFrames(layout));
        if (v->is_word)
            store.SetWord(v->token, v->word);
        else
            store.SetReal(v->token, v->real);
    }
}

namespace {

// The areas are asked for as the click comes: a first-generation gauge hands
// its list over only as it starts, and may change it.
bool ClickArea(PanelGauge& gauge, int number, uint32_t kind) {
    std::optional<PlacedGauge::Point> at = gauge.PointReaching(number, kind);
    return at && gauge.Click(at->x, at->y, kind);
}

}  // namespace

void StartWithLayoutClicks(Panel& panel, const PanelLayout& layout,
                           const std::function<void(const ClickRequest&)>& missed) {
    // What the gauges read is noted over their start and first frame, when
    // each has named every variable it reads.
    VariableStore& store = panel.host().variables();
    store.NoteReads(true);
    panel.Start();
    panel.Frame();
    store.NoteReads(false);
    for (const ClickRequest& c : layout.clicks) {
        PanelGauge* gauge = c.gauge.empty() ? nullptr : panel.FindGauge(c.gauge);
        // A click naming a gauge the panel does not have is passed over: it is not reported to
        // missed and runs no frame.
        if (!c.gauge.empty() && !gauge) continue;
        // A nonzero area number clicks by area, which needs a named gauge: without one the click
        // counts as missed. With area 0 the point goes to the named gauge, or to the panel when
        // none is named.
        bool taken = c.area  ? gauge && ClickArea(*gauge, c.area, c.kind)
                     : gauge ? gauge->Click(c.x, c.y, c.kind)
                             : panel.Click(c.x, c.y, c.kind);
        if (!taken && missed) missed(c);
        panel.Frame();
    }
}

namespace {

// The word that means what a real given to a BCD variable was meant to say:
// 7700 for a code is word:0x7700, 121.5 for a frequency word:0x2150. "" when
// the real is no such value.
std::string WordMeant(WordKind kind, double real) {
    // The range checks come before the casts to int, so a NaN or a huge real ends in "" and is not
    // converted. A frequency is passed on in thousandths: 121.5 becomes 12150, then 121500. The
    // added 1e-6 keeps a product that lands just under a whole number from losing a hundredth.
    uint32_t word = 0;
    if (kind == WordKind::kCode && real >= 0 && real <= 7777 && real == std::floor(real) && bcd::IsCode(int(real)))
        word = bcd::CodeWord(int(real));
    else if (kind == WordKind::kFrequency && real >= 100 && real < 200)
        // Two decimals, as the radio carries them: 118.025 is 118.02.
        word = bcd::FrequencyWord(int(std::floor(real * 100 + 1e-6)) * 10);
    else
        return {};
    char text[32];
    std::snprintf(text, sizeof text, "word:0x%04X", unsigned(word));
    return text;
}

}  // namespace

std::vector<std::string> VariableWarnings(Panel& panel, const PanelLayout& layout) {
    std::vector<std::string> warnings;
    const VariableStore& store = panel.host().variables();
    for (const VariableSetting& v : layout.variables) {
        char text[160];
        // A variable that was not read gets this one warning; the check for a BCD word is skipped
        // for it.
        if (!store.WasRead(v.token)) {
            if (v.is_word)
                std::snprintf(text, sizeof text, "word:0x%X", unsigned(v.word));
            else
                std::snprintf(text, sizeof text, "%.10g", v.real);
            warnings.push_back("variable " + std::to_string(v.token) +
                               " is read by no gauge on this panel: setting it to " + text + " changes nothing");
            continue;
        }
        WordKind kind = WordKindOf(v.token);
        if (v.is_word || kind == WordKind::kNotAWord) continue;
        // The word shown is the low 32 bits of the double: 7700.0 is 0x40BE140000000000, so it
        // reads as 0x0.
        uint64_t raw;
        std::memcpy(&raw, &v.real, sizeof raw);
        std::string meant = WordMeant(kind, v.real);
        // The real fits no word, such as 0.5 for a code, so the warning shows the form to write
        // instead of a value.
        if (meant.empty())
            meant = kind == WordKind::kCode ? "the code's four digits, as word:0x7700 for 7700"
                                            : "the digits after the leading 1, as word:0x1850 for 118.50";
        std::snprintf(text, sizeof text, "the real %.10g reads as the word 0x%X; write ", v.real,
                      unsigned(uint32_t(raw)));
        warnings.push_back("variable " + std::to_string(v.token) + " (" + VariableMeaning(v.token) +
                           ") is a BCD word: " + text + meant);
    }
    return warnings;
}

std::vector<std::string> PlacementWarnings(Panel& panel, const PanelLayout& layout) {
    std::vector<std::string> warnings;
    auto [width, height] = LayoutPictureSize(panel, layout);
    for (size_t i = 0; i < panel.size(); ++i) {
        const PanelGauge& g = panel.gauge(i);
        // Held in 64 bits, so that adding a size to a position near the limit of int does not
        // overflow. Right and bottom lie one past the gauge's last pixel.
        int64_t left = g.x(), top = g.y(), right = left + g.width(), bottom = top + g.height();
        if (left >= 0 && top >= 0 && right <= width && bottom <= height) continue;
        // Touching an edge from outside counts as wholly outside: in a picture 200 wide, a gauge
        // at x 200 is wholly outside, while one at x 150 and 100 wide ends at 250 and is partly
        // outside.
        bool wholly = right <= 0 || bottom <= 0 || left >= width || top >= height;
        char where[160];
        std::snprintf(where, sizeof where, " at %d, %d (%d x %d) is %s the panel's %d x %d picture", g.x(), g.y(),
                      g.width(), g.height(), wholly ? "wholly outside" : "partly outside", width, height);
        warnings.push_back((layout.path.empty() ? "" : layout.path + ": ") + "gauge " + std::to_string(i + 1) + ", " +
                           g.module().name() + "," + where +
                           (wholly ? ": nothing of it is drawn or can be clicked" : ": the part outside is cut off"));
    }
    return warnings;
}

std::pair<int, int> LayoutPictureSize(Panel& panel, const PanelLayout& layout) {
    if (layout.size) return *layout.size;
    int width = panel.width(), height = panel.height();
    if (layout.path.empty()) return {width, height};
    // The smallest gap left of and above the gauges is repeated at the right and bottom: with a
    // panel width of 120 and the leftmost gauge at 20, the picture is 140 wide. A gauge at a
    // negative position counts as at 0, which leaves no margin on that side.
    int left = width, top = height;
    for (size_t i = 0; i < panel.size(); ++i) {
        left = std::min(left, std::max(0, panel.gauge(i).x()));
        top = std::min(top, std::max(0, panel.gauge(i).y()));
    }
    return {width + left, height + top};
}

Status CheckPanelSize(Panel& panel, const PanelLayout& layout) {
    std::string where = layout.path.empty() ? "" : layout.path + ": ";
    auto [width, height] = LayoutPictureSize(panel, layout);
    if (!FitsPicture(width, height))
        return Failure(where + "the panel at " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is too large to draw: a picture is " + PictureLimits());
    // Overlapping gauges count in full, so the sum can pass the limit though the picture itself
    // fits. The cast comes before the multiplication, since 50000 x 50000 is already more than a
    // 32-bit int holds.
    int64_t gauge_pixels = 0;
    for (size_t i = 0; i < panel.size(); ++i) gauge_pixels += int64_t(panel.gauge(i).width()) * panel.gauge(i).height();
    if (gauge_pixels > kMostPicturePixels)
        return Failure(where + "the gauges placed come to " + std::to_string(gauge_pixels) +
                       " pixels, too many to draw: the gauges together are at most " + PixelLimit());
    return {};
}

}  // namespace host
