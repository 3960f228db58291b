/*
 * Owns the loaded modules and the gauges placed from them, and passes each call on to the gauges.
 * Place fills both lists; Start, Frame and Draw then run through the placements in the order they
 * were placed, so a later gauge lies over an earlier one. Clicks and mouse areas go through the
 * same list backwards, from the top gauge down.
 */
#include "panel.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "picture_limits.h"

namespace host {

namespace {

bool IsFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A drive prefix or a leading slash is enough, so C:x.gau counts too and is looked for only as
// written.
bool IsAbsolute(const std::string& path) {
    return (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FullPath(const std::string& path) {
    char full[MAX_PATH];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    // When the buffer is too small the call returns the length needed, so the path is then kept as
    // it came.
    return length && length < sizeof full ? std::string(full) : path;
}

// Offers a panel point to the gauges under it, topmost first, in each one's
// own pixels, until `take` accepts it. Offsets are worked out in 64 bits, so
// any panel point is safe.
template <typename Placements, typename Take>
bool OfferTopmostFirst(const Placements& placements, int x, int y, Take take) {
    for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
        PlacedGauge& g = (*it)->gauge;
        int64_t gx = int64_t(x) - g.x(), gy = int64_t(y) - g.y();
        // The right and bottom edges are outside: a gauge 100 wide at x 50 takes 50 to 149.
        if (gx < 0 || gy < 0 || gx >= g.width() || gy >= g.height()) continue;
        if (take(g, int(gx), int(gy))) return true;
    }
    return false;
}

}  // namespace

Panel::Panel(Host& host) : host_(host), simulation_(host) {}

Panel::~Panel() {
    // Every gauge is stopped while all gauges and modules still exist; the placements then go
    // before the modules they were built from.
    for (auto& p : placements_) p->gauge.Stop();
    placements_.clear();
    modules_.clear();
}

std::string Panel::FindModule(const std::string& written, const std::string& layout_path,
                              const std::string& module_folder, std::string* looked) {
    // The path as written is tried first, then beside the layout, then in the module folder; the
    // first file found wins.
    std::vector<std::string> candidates{written};
    if (!IsAbsolute(written)) {
        if (!layout_path.empty() && !FolderOf(layout_path).empty()) candidates.push_back(FolderOf(layout_path) + written);
        if (!module_folder.empty()) candidates.push_back(module_folder + "\\" + written);
    }
    if (looked) looked->clear();
    for (const std::string& candidate : candidates) {
        if (IsFile(candidate)) return candidate;
        if (looked) *looked += (looked->empty() ? "" : ", ") + candidate;
    }
    return {};
}

bool Panel::Place(const std::string& module_path, int x, int y, int width, int height, std::string* error) {
    GaugeModule* module = nullptr;
    std::string full = FullPath(module_path);
    // Full paths compared without case let two spellings of one file share a single loaded module.
    for (auto& m : modules_)
        if (lstrcmpiA(FullPath(m->path()).c_str(), full.c_str()) == 0) module = m.get();
    if (!module) {
        std::unique_ptr<GaugeModule> loaded = GaugeModule::Load(host_, module_path, error);
        if (!loaded) return false;
        module = modules_.emplace_back(std::move(loaded)).get();
    }
    // On the heap, since the renderer refers to its gauge and growing placements_ must not move
    // it.
    auto placement = std::make_unique<Placement>(host_, *module, x, y, width, height);
    int placed_width = placement->gauge.width(), placed_height = placement->gauge.height();
    // A gauge is drawn into the panel, clipped: only its pixels in all count.
    if (int64_t(placed_width) * placed_height > kMostPicturePixels) {
        *error = module_path + ": placed at " + std::to_string(placed_width) + " x " + std::to_string(placed_height) +
                 " pixels, too large to draw: a gauge is at most " + PixelLimit();
        return false;
    }
    placements_.push_back(std::move(placement));
    return true;
}

PlacedGauge* Panel::FindGauge(const std::string& name) {
    char* end = nullptr;
    long number = std::strtol(name.c_str(), &end, 10);
    // A name that is all number is a position from 1, never a module name: "2" is the second gauge
    // placed, while 0 or a number past the end gives null.
    if (!name.empty() && !*end) return number >= 1 && size_t(number) <= size() ? &gauge(size_t(number - 1)) : nullptr;
    for (auto& p : placements_)
        if (lstrcmpiA(p->gauge.module().name().c_str(), name.c_str()) == 0) return &p->gauge;
    return nullptr;
}

void Panel::Start() {
    for (auto& p : placements_) p->gauge.Start();
}

void Panel::Frame() {
    // The simulation steps first, so the gauges run their frame after it has moved on.
    simulation_.Step();
    for (auto& p : placements_) p->gauge.Frame();
}

bool Panel::Click(int x, int y, uint32_t kind) {
    return OfferTopmostFirst(placements_, x, y, [kind](PlacedGauge& g, int gx, int gy) { return g.Click(gx, gy, kind); });
}

const MouseArea* Panel::AreaAt(int x, int y, uint32_t kinds) const {
    const MouseArea* area = nullptr;
    OfferTopmostFirst(placements_, x, y, [&](const PlacedGauge& g, int gx, int gy) {
        // A gauge with no area here yields null, which passes the point to the one below, so area
        // ends null when none has one.
        return (area = g.AreaAt(gx, gy, kinds)) != nullptr;
    });
    return area;
}

int Panel::width() const {
    int w = 0;
    for (auto& p : placements_) w = std::max(w, p->gauge.x() + p->gauge.width());
    return w;
}

int Panel::height() const {
    int h = 0;
    for (auto& p : placements_) h = std::max(h, p->gauge.y() + p->gauge.height());
    return h;
}

void Panel::Draw(Canvas& canvas) {
    for (auto& p : placements_) p->renderer.Draw(canvas);
}

}  // namespace host
