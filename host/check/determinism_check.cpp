// The same inputs give the same output in two fresh loads. A module placed
// twice is not compared with itself alone: the host keeps one state per
// module, and a gauge that lights a lamp on a change since its previous
// call (the transponder's reply lamp) rightly sees none at the second. A
// difference names the elements whose readings or texts differ, by the
// numbers --describe gives them, and the two pictures and their difference
// are saved for the author to look at.
#include <algorithm>
#include <cstring>

#include "check_panel.h"
#include "checks.h"
#include "element_kinds.h"
#include "elements.h"
#include "interface_names.h"
#include "picture_difference.h"
#include "png_file.h"

namespace host {

namespace {

// What an element showed in a frame: what its callbacks gave, and its text.
struct ElementShown {
    int number = 0;
    uint32_t kind = 0;
    double readings[kMostReadings] = {};
    std::string text;
    bool operator==(const ElementShown& other) const {
        return number == other.number && kind == other.kind && text == other.text &&
               std::memcmp(readings, other.readings, sizeof readings) == 0;
    }
};

// What one frame showed: the picture, the texts and the key events sent.
struct Observed {
    Canvas picture;
    std::vector<ElementShown> elements;
    std::vector<std::pair<uint32_t, int32_t>> key_events;
};

// A few seeded clicks, the same in every load: frames between them.
constexpr int kClicks = 3;

std::vector<ElementShown> ElementsShown(CheckPanel& panel) {
    std::vector<ElementShown> shown;
    GaugeModule& module = panel.gauge().module();
    for (auto [element, state] : module.tree) {
        ElementShown e{.number = state->number, .kind = element->element_kind};
        std::copy(std::begin(state->readings), std::end(state->readings), e.readings);
        if (element->element_kind == kString) e.text = TextOf(module, element);
        shown.push_back(std::move(e));
    }
    return shown;
}

// Runs a fresh load through the seeded inputs; an empty result and *stopped
// when the gauge was stopped.
std::vector<Observed> ObserveLoad(CheckRun& run, std::string* stopped) {
    std::vector<Observed> frames;
    CheckPanel panel(run);
    if (!panel.placed()) {
        *stopped = panel.placed().message();
        return {};
    }
    Sequence sequence(run.settings.seed);
    panel.panel().Start();
    int count = run.Frames(2);
    for (int i = 0; i < count; ++i) {
        panel.host().ClearLogs();
        if (i % (count / kClicks + 1) == 1) {
            std::vector<PlacedGauge::PlacedArea> areas = panel.gauge().ChildAreas();
            if (!areas.empty()) {
                const PlacedGauge::PlacedArea& a = areas[sequence.Below(uint32_t(areas.size()))];
                for (const ClickKind& kind : ClickKinds())
                    if (a.record.event_flags & kind.flag) {
                        if (std::optional<PlacedGauge::Point> at = panel.gauge().PointReaching(a, kind.flag))
                            panel.gauge().Click(at->x, at->y, kind.flag);
                        break;
                    }
            }
        }
        panel.Frame();
        Observed o;
        const Canvas& canvas = panel.Draw();
        int width = std::min(panel.gauge().width(), canvas.width);
        o.picture.Reset(width, canvas.height, 0);
        for (int y = 0; y < canvas.height; ++y)
            std::copy_n(canvas.pixels.begin() + ptrdiff_t(y) * canvas.width, width, o.picture.row(y));
        o.elements = ElementsShown(panel);
        for (const KeyEvent& e : panel.host().key_events()) o.key_events.emplace_back(e.id, e.value);
        frames.push_back(std::move(o));
    }
    *stopped = panel.stopped();
    return frames;
}

std::string Reading(const ElementShown& e) {
    if (e.kind == kString) return "\"" + e.text + "\"";
    char text[64];
    std::snprintf(text, sizeof text, e.kind == kSlider ? "%g, %g" : "%g", e.readings[0], e.readings[1]);
    return text;
}

// "element 1 (icon) gave 0, then 1; element 3 (string) "12.5", then "12.6"".
std::string ElementsThatDiffer(const Observed& a, const Observed& b, Finding* finding) {
    std::string text;
    for (size_t i = 0; i < std::min(a.elements.size(), b.elements.size()); ++i) {
        const ElementShown &x = a.elements[i], &y = b.elements[i];
        if (x == y) continue;
        if (finding->element < 0) finding->element = x.number;
        text += (text.empty() ? "" : "; ") + std::string("element ") + std::to_string(x.number) + " (" +
                ElementKindName(x.kind) + ") " + (x.kind == kString ? "showed " : "gave ") + Reading(x) + ", then " +
                Reading(y);
    }
    if (a.elements.size() != b.elements.size()) text += (text.empty() ? "" : "; ") + std::string("the trees differ");
    return text;
}

// The two pictures and their difference beside the results; what the
// message says of them.
std::string SavePictures(const CheckRun& run, int frame, const Canvas& first, const Canvas& second, std::string* box) {
    // Compared as the files hold them, as a scenario's pictures are.
    Result<PngPicture> a = DecodePng(EncodePng(first), "the first picture");
    Result<PngPicture> b = DecodePng(EncodePng(second), "the second picture");
    if (!a || !b) return "; " + (a ? b.message() : a.message());
    PictureDifference d = ComparePictures(*a, *b);
    if (d.pixels)
        *box = " over " + std::to_string(d.right - d.left + 1) + " x " + std::to_string(d.bottom - d.top + 1) +
               " pixels from (" + std::to_string(d.left) + ", " + std::to_string(d.top) + ")";
    Canvas difference = DifferencePicture(*a, *b);
    std::string stem = run.settings.files_prefix + "-determinism-frame" + std::to_string(frame);
    const struct {
        const Canvas& picture;
        std::string path;
    } files[] = {{first, stem + "-first.png"}, {second, stem + "-second.png"}, {difference, stem + "-difference.png"}};
    for (const auto& f : files)
        if (Status written = WritePng(f.picture, f.path); !written) return "; " + written.message();
    return "; pictures " + files[0].path + " and " + files[1].path + ", difference " + files[2].path;
}

}  // namespace

void CheckDeterminism(CheckRun& run, const CheckDefinition& self) {
    std::string stopped;
    std::vector<Observed> first = ObserveLoad(run, &stopped);
    if (!stopped.empty()) return FailStopped(run, self, "", stopped);
    std::vector<Observed> second = ObserveLoad(run, &stopped);
    if (!stopped.empty()) return FailStopped(run, self, "", stopped);
    const std::string between = " between two fresh loads given the same inputs";
    for (size_t i = 0; i < std::min(first.size(), second.size()); ++i) {
        const Observed &a = first[i], &b = second[i];
        int frame = int(i + 1);
        Finding finding{.frame = frame};
        std::string elements = ElementsThatDiffer(a, b, &finding);
        std::string in = elements.empty() ? std::string() : " (" + elements + ")";
        if (a.picture.pixels != b.picture.pixels) {
            finding.rule = "pictures";
            std::string box;
            std::string files = SavePictures(run, frame, a.picture, b.picture, &box);
            return Fail(run, self,
                        "frame " + std::to_string(frame) + ": the pictures differ" + box + in + between + files,
                        finding);
        }
        if (!elements.empty()) {
            finding.rule = "readings";
            return Fail(run, self, "frame " + std::to_string(frame) + ": the elements differ" + in + between, finding);
        }
        if (a.key_events != b.key_events) {
            finding.rule = "key events";
            return Fail(run, self, "frame " + std::to_string(frame) + ": the key events differ" + between, finding);
        }
    }
    if (first.size() != second.size()) return Fail(run, self, "the runs have different lengths", {.rule = "length"});
    Pass(run, self, "two fresh loads agree over " + std::to_string(first.size()) + " frames with seeded clicks");
}

}  // namespace host
