// A seeded random sequence of clicks, frames between them.
#include <algorithm>
#include <map>

#include "check_panel.h"
#include "checks.h"
#include "interface_names.h"
#include "text_utilities.h"

namespace host {

void CheckClicks(CheckRun& run, const CheckDefinition& self) {
    CheckPanel panel(run);
    if (!panel.placed()) return Fail(run, self, panel.placed().message());
    panel.host().record_calls = false;
    Panel& p = panel.panel();
    PlacedGauge& gauge = panel.gauge();
    p.Start();
    panel.Frame();
    Sequence sequence(run.settings.seed);
    struct Sent {
        int count = 0;
        int32_t lowest = 0, highest = 0;
    };
    std::map<uint32_t, Sent> sent;  // by key event
    int clicks = run.Frames(10);
    int made = 0;
    for (int i = 0; i < clicks; ++i) {
        std::vector<PlacedGauge::PlacedArea> areas = gauge.ChildAreas();
        std::erase_if(areas, [](const PlacedGauge::PlacedArea& a) { return !a.record.mouse_function; });
        if (areas.empty()) break;
        const PlacedGauge::PlacedArea& a = areas[sequence.Below(uint32_t(areas.size()))];
        std::vector<const ClickKind*> kinds;
        for (const ClickKind& kind : ClickKinds())
            if (a.record.event_flags & kind.flag) kinds.push_back(&kind);
        if (kinds.empty()) continue;
        const ClickKind& kind = *kinds[sequence.Below(uint32_t(kinds.size()))];
        // A point inside the box and on the gauge; another area may lie over it.
        int left = std::clamp(int(a.left), 0, gauge.width() - 1),
            right = std::clamp(int(a.right), left + 1, gauge.width());
        int top = std::clamp(int(a.top), 0, gauge.height() - 1),
            bottom = std::clamp(int(a.bottom), top + 1, gauge.height());
        int x = left + int(sequence.Below(uint32_t(right - left))),
            y = top + int(sequence.Below(uint32_t(bottom - top)));
        gauge.Click(x, y, kind.flag);
        panel.Frame();
        ++made;
        for (const KeyEvent& e : panel.host().key_events()) {
            Sent& s = sent[e.id];
            s.lowest = s.count ? std::min(s.lowest, e.value) : e.value;
            s.highest = s.count ? std::max(s.highest, e.value) : e.value;
            ++s.count;
        }
        panel.host().ClearLogs();
        std::string at = "click " + std::to_string(made) + " (" + kind.name + " at " + std::to_string(x) + ", " +
                         std::to_string(y) + ", mouse area " + std::to_string(a.index) + ")";
        if (std::string stopped = panel.stopped(); !stopped.empty()) {
            FailStopped(run, self, "at " + at + ", ", stopped, panel.watch().frames());
            run.lines.back().finding.area = a.index;
            return;
        }
        if (std::optional<BrokenRule> broken = RuleBroken(run, panel.watch()))
            return Fail(run, self, "at " + at + ", " + broken->text, broken->finding);
    }
    std::string events;
    for (const auto& [id, s] : sent) {
        events += (events.empty() ? "" : ", ") + Hex(id) + " x" + std::to_string(s.count) + " (value " +
                  std::to_string(s.lowest);
        events += (s.highest != s.lowest ? " to " + std::to_string(s.highest) : std::string()) + ")";
    }
    Pass(run, self, std::to_string(made) + " clicks, no fault; key events sent: " + (events.empty() ? "none" : events));
}

}  // namespace host
