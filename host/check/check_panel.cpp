#include "check_panel.h"

#include <algorithm>

#include "elements.h"
#include "interface_names.h"

namespace host {

CheckPanel::CheckPanel(const std::string& module_path, int placements) {
    host_.pass_sounds_on = false;
    host_.record_calls = true;
    panel_.simulation().SetBus(true);
    Status placing = panel_.Place(module_path, 0, 0, 0, 0);
    if (!placing) error_ = placing.message();
    placed_ = placing && panel_.size() == 1;
    if (!placed_) {
        if (error_.empty()) error_ = stopped();
        return;
    }
    for (int i = 1; i < placements; ++i)
        if (Status more = panel_.Place(module_path, i * gauge(0).width(), 0, 0, 0); !more) error_ = more.message();
    imports_.Watch(gauge(0).module().handle());
    watch_ = std::make_unique<CallWatch>(host_, imports_);
}

const Canvas& CheckPanel::Draw() {
    canvas_.Reset(panel_.width(), panel_.height(), Pack(0, 0, 0, 255));
    panel_.Draw(canvas_);
    return canvas_;
}

std::vector<std::string> CheckPanel::Texts() {
    std::vector<std::string> texts;
    GaugeModule& module = gauge(0).module();
    for (auto [element, state] : module.tree)
        if (element->element_kind == kString) texts.push_back(TextOf(module, element));
    return texts;
}

std::vector<uint32_t> CheckPanel::TokensRead() {
    std::vector<uint32_t> tokens;
    auto add = [&](uint32_t token) {
        if (token && std::find(tokens.begin(), tokens.end(), token) == tokens.end()) tokens.push_back(token);
    };
    GaugeModule& module = gauge(0).module();
    for (const ServiceCall& call : host_.calls()) {
        if (call.position != kInitializeVariablePosition && call.position != kLookupVariablePosition) continue;
        auto* variable = reinterpret_cast<const HostVariable*>(uintptr_t(call.args.at(0)));
        if (module.Contains(variable) && module.Contains(reinterpret_cast<const uint8_t*>(variable + 1) - 1))
            add(variable->token);
    }
    for (auto [element, state] : module.tree) {
        switch (element->element_kind) {
        case kNeedle: add(reinterpret_cast<NeedleElement*>(element)->source.token); break;
        case kIcon: add(reinterpret_cast<IconElement*>(element)->source.token); break;
        case kSlider:
            add(reinterpret_cast<SliderElement*>(element)->x_source.token);
            add(reinterpret_cast<SliderElement*>(element)->y_source.token);
            break;
        case kString:
            for (const HostVariable& source : reinterpret_cast<StringElement*>(element)->sources) add(source.token);
            break;
        default: break;
        }
    }
    return tokens;
}

// SplitMix64: small, and the same everywhere.
uint32_t Sequence::Below(uint32_t bound) {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return bound ? uint32_t(z % bound) : 0;
}

void CheckPanel::ClickEveryAreaOnce(const std::function<void()>& after_each) {
    PlacedGauge& g = gauge();
    for (const PlacedGauge::PlacedArea& area : g.ChildAreas())
        for (const ClickKind& kind : ClickKinds()) {
            if (!(area.area->event_flags & kind.flag)) continue;
            int x = std::clamp(int((area.left + area.right) / 2), 0, g.width() - 1);
            int y = std::clamp(int((area.top + area.bottom) / 2), 0, g.height() - 1);
            g.Click(x, y, kind.flag);
            after_each();
        }
}

}  // namespace host
