// The same inputs give the same output in two fresh loads. A module placed
// twice is not compared with itself alone: the host keeps one state per
// module, and a gauge that lights a lamp on a change since its previous
// call (the transponder's reply lamp) rightly sees none at the second.
#include <algorithm>

#include "check_panel.h"
#include "checks.h"
#include "interface_names.h"

namespace host {

namespace {

// What one frame showed: the picture, the texts and the key events sent.
struct Observed {
    std::vector<uint32_t> pixels;
    std::vector<std::string> texts;
    std::vector<std::pair<uint32_t, int32_t>> key_events;
};

// A few seeded clicks, the same in every load: frames between them.
constexpr int kClicks = 3;

// Runs a fresh load through the seeded inputs; an empty result and *stopped
// when the gauge was stopped.
std::vector<Observed> ObserveLoad(const CheckRun& run, std::string* stopped) {
    std::vector<Observed> frames;
    CheckPanel panel(run.settings.module_path);
    if (!panel.placed()) {
        *stopped = panel.placed().message();
        return {};
    }
    Sequence sequence(run.settings.seed);
    Panel& p = panel.panel();
    p.Start();
    int count = run.Frames(2);
    for (int i = 0; i < count; ++i) {
        panel.host().ClearLogs();
        if (i % (count / kClicks + 1) == 1) {
            std::vector<PlacedGauge::PlacedArea> areas = panel.gauge().ChildAreas();
            if (!areas.empty()) {
                const PlacedGauge::PlacedArea& a = areas[sequence.Below(uint32_t(areas.size()))];
                for (const ClickKind& kind : ClickKinds())
                    if (a.area->event_flags & kind.flag) {
                        if (std::optional<PlacedGauge::Point> at = panel.gauge().PointReaching(a, kind.flag))
                            panel.gauge().Click(at->x, at->y, kind.flag);
                        break;
                    }
            }
        }
        p.Frame();
        Observed o;
        const Canvas& canvas = panel.Draw();
        int width = std::min(panel.gauge().width(), canvas.width);
        for (int y = 0; y < canvas.height; ++y) {
            auto row = canvas.pixels.begin() + ptrdiff_t(y) * canvas.width;
            o.pixels.insert(o.pixels.end(), row, row + width);
        }
        o.texts = panel.Texts();
        for (const KeyEvent& e : panel.host().key_events()) o.key_events.emplace_back(e.id, e.value);
        frames.push_back(std::move(o));
    }
    *stopped = panel.stopped();
    return frames;
}

std::string FirstDifference(const std::vector<Observed>& a, const std::vector<Observed>& b) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        std::string frame = "frame " + std::to_string(i + 1) + ": ";
        if (a[i].pixels != b[i].pixels) return frame + "the pictures differ";
        if (a[i].texts != b[i].texts) return frame + "the texts differ";
        if (a[i].key_events != b[i].key_events) return frame + "the key events differ";
    }
    return a.size() == b.size() ? std::string() : "the runs have different lengths";
}

}  // namespace

void CheckDeterminism(CheckRun& run, const CheckDefinition& self) {
    std::string stopped;
    auto fail_stopped = [&] {
        run.stopped_in = self.name;
        Fail(run, self, "the gauge was stopped: " + stopped);
    };
    std::vector<Observed> first = ObserveLoad(run, &stopped);
    if (!stopped.empty()) return fail_stopped();
    std::vector<Observed> second = ObserveLoad(run, &stopped);
    if (!stopped.empty()) return fail_stopped();
    if (std::string d = FirstDifference(first, second); !d.empty())
        return Fail(run, self, d + " between two fresh loads given the same inputs");
    Pass(run, self, "two fresh loads agree over " + std::to_string(first.size()) + " frames with seeded clicks");
}

}  // namespace host
