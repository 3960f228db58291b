/*
 * Carries a parsed layout into a panel and works out the picture it needs. ApplyLayoutValues fills
 * the simulation and the variable store, and StartWithLayoutClicks starts the gauges and plays the
 * clicks. LayoutPictureSize measures the gauges, so they must be placed before it is asked.
 */
#include "layout_setup.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace host {

std::string ExecutableFolder() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path, length);
    size_t slash = folder.find_last_of("/\\");
    return slash == std::string::npos ? "." : folder.substr(0, slash);
}

bool LooksLikeModule(const std::string& path) {
    auto ends = [&](const char* extension) {
        size_t n = std::strlen(extension);
        return path.size() >= n && lstrcmpiA(path.c_str() + path.size() - n, extension) == 0;
    };
    if (ends(".gau") || ends(".dll")) return true;
    if (ends(".ini")) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return true;  // let the loader name the problem
    char magic[2] = {};
    size_t read = std::fread(magic, 1, 2, file);
    std::fclose(file);
    // A file shorter than two bytes counts as a layout.
    return read == 2 && magic[0] == 'M' && magic[1] == 'Z';
}

// The frame after the start, one for each click, then the layout's own: 3 clicks and 10 frames
// give 14.
int LayoutRunFrames(const PanelLayout& layout) {
    return 1 + int(layout.clicks.size()) + layout.frames.value_or(kDefaultLayoutFrames);
}

void ApplyLayoutValues(Panel& panel, const PanelLayout& layout) {
    if (layout.bus) panel.simulation().SetBus(*layout.bus);
    VariableStore& store = panel.host().variables();
    const std::vector<VariableSetting>& settings = layout.variables;
    for (auto v = settings.begin(); v != settings.end(); ++v) {
        // The last setting of a token wins; skipping the earlier ones also keeps a ramp they ask
        // for from starting.
        if (std::any_of(v + 1, settings.end(), [&](const VariableSetting& later) { return later.token == v->token; }))
            continue;
        if (v->ramp_to) panel.simulation().Ramp(v->token, v->real, *v->ramp_to, LayoutRunFrames(layout));
        if (v->is_word)
            store.SetWord(v->token, v->word);
        else
            store.SetReal(v->token, v->real);
    }
}

void StartWithLayoutClicks(Panel& panel, const PanelLayout& layout,
                           const std::function<void(const ClickRequest&)>& missed) {
    panel.Start();
    panel.Frame();
    for (const ClickRequest& c : layout.clicks) {
        PlacedGauge* gauge = c.gauge.empty() ? nullptr : panel.FindGauge(c.gauge);
        if (!c.gauge.empty() && !gauge) continue;
        // With a gauge named, x and y are that gauge's own pixels; otherwise they are panel pixels
        // and the topmost gauge there is asked first.
        bool taken = gauge ? gauge->Click(c.x, c.y, c.kind) : panel.Click(c.x, c.y, c.kind);
        if (!taken && missed) missed(c);
        panel.Frame();
    }
}

std::pair<int, int> LayoutPictureSize(Panel& panel, const PanelLayout& layout) {
    if (layout.size) return *layout.size;
    int width = panel.width(), height = panel.height();
    if (layout.path.empty()) return {width, height};
    int left = width, top = height;
    for (size_t i = 0; i < panel.size(); ++i) {
        left = std::min(left, std::max(0, panel.gauge(i).x()));
        top = std::min(top, std::max(0, panel.gauge(i).y()));
    }
    // With the leftmost gauge at x 20 and the panel 220 wide, the picture is 240 wide; a gauge
    // starting left of 0 counts as a margin of 0.
    return {width + left, height + top};
}

}  // namespace host
