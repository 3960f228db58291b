#include "panel.h"

#include "area_overlay.h"
#include "file_system.h"
#include "nearest_names.h"
#include "path_names.h"
#include "picture_limits.h"
#include "stopped_mark.h"
#include "wide_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace host {

namespace {

bool IsAbsolute(const std::string& path) {
    return (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '/' || path[0] == '\\'));
}

// Offers a panel point to the gauges under it, topmost first, in each one's
// own pixels, until `take` accepts it. Offsets are worked out in 64 bits, so
// any panel point is safe.
template <typename Placements, typename Take>
bool OfferTopmostFirst(const Placements& placements, int x, int y, Take take) {
    for (auto it = placements.rbegin(); it != placements.rend(); ++it) {
        PanelGauge& g = *(*it)->gauge;
        int64_t gx = int64_t(x) - g.x(), gy = int64_t(y) - g.y();
        if (gx < 0 || gy < 0 || gx >= g.width() || gy >= g.height()) continue;
        if (take(g, int(gx), int(gy))) return true;
    }
    return false;
}

// Whether a unit of that module's is begun and not yet finished.
bool Begun(const std::vector<std::vector<PanelGauge*>>& begun, const PanelModule& module) {
    for (const std::vector<PanelGauge*>& run : begun)
        if (&run.front()->module() == &module) return true;
    return false;
}

}  // namespace

Panel::Panel(Host& host, Isolation isolation) : host_(host), isolation_(isolation), simulation_(host) {}

Panel::~Panel() { Unload(); }

void Panel::Unload() {
    for (auto& p : placements_) p->gauge->Shutdown();
    placements_.clear();
    modules_.clear();
}

Result<std::string> Panel::FindModule(const std::string& written, const std::string& layout_path,
                                      const std::string& module_folder) {
    std::vector<std::string> candidates{written};
    if (!IsAbsolute(written)) {
        if (!FolderOf(layout_path).empty()) candidates.push_back(FolderOf(layout_path) + "\\" + written);
        if (!module_folder.empty()) candidates.push_back(module_folder + "\\" + written);
    }
    std::vector<std::string> looked;        // full paths, each once
    std::vector<std::string> module_files;  // in the folders looked in
    for (const std::string& candidate : candidates) {
        if (Exists(candidate)) return candidate;
        std::string full = FullPath(candidate);
        if (std::find(looked.begin(), looked.end(), full) != looked.end()) continue;
        looked.push_back(full);
        for (const std::string& name : FilesIn(FolderOf(candidate)))
            if (HasExtension(name, ".gau") || HasExtension(name, ".dll")) module_files.push_back(name);
    }
    std::string message = "module '" + written + "' not found (looked for ";
    for (size_t i = 0; i < looked.size(); ++i) message += (i ? ", " : "") + looked[i];
    message += ")";
    // Written as the layout wrote it, in the same folder, so that it can replace the name as it stands.
    std::string folder = written.substr(0, written.size() - FileName(written).size());
    std::vector<std::string> nearest = NearestNames(FileName(written), module_files, ".gau");
    for (size_t i = 0; i < nearest.size(); ++i)
        message += (i == 0 ? "; did you mean '" : i + 1 == nearest.size() ? "' or '" : "', '") + folder + nearest[i];
    return Failure(nearest.empty() ? message : message + "'?");
}

Status Panel::Place(const std::string& module_path, int x, int y, int width, int height) {
    Spot spot{FullPath(module_path), turns_++, x, y, width, height};
    PanelModule* module = nullptr;
    for (LoadedModule& m : modules_)
        if (SameFileName(m.module_path, spot.module_path)) module = m.module.get();
    if (!module) {
        std::vector<Spot> spots{spot};
        Result<std::unique_ptr<PanelModule>> loaded = Load(module_path, spots);
        if (!loaded) return std::move(loaded).error();
        module = modules_.emplace_back(LoadedModule{spot.module_path, std::move(*loaded)}).module.get();
    }
    return Put(*module, spot, module_path);
}

// A module for the spots; when it does not load they stay empty, and when
// its entry point failed they are stopped gauges.
Result<std::unique_ptr<PanelModule>> Panel::Load(const std::string& path, std::vector<Spot>& spots) {
    Result<std::unique_ptr<PanelModule>> loaded = LoadPanelModule(host_, path, isolation_);
    if (loaded) return loaded;
    bool stopped = loaded.error().gauge_stopped();
    if (stopped) host_.ReportStopped(loaded.message());
    for (Spot& spot : spots) spot.stopped = stopped ? loaded.message() : std::string();
    empty_spots_.insert(empty_spots_.end(), spots.begin(), spots.end());
    return std::move(loaded).error();
}

// shown_path names the module in a message as the caller named it.
Status Panel::Put(PanelModule& module, const Spot& spot, const std::string& shown_path) {
    auto placement = std::make_unique<Placement>(spot, module.Place(spot.x, spot.y, spot.width, spot.height));
    int placed_width = placement->gauge->width(), placed_height = placement->gauge->height();
    // A gauge is drawn into the panel, clipped: only its pixels in all count.
    if (int64_t(placed_width) * placed_height > kMostPicturePixels)
        return Failure(shown_path + ": placed at " + std::to_string(placed_width) + " x " +
                       std::to_string(placed_height) + " pixels, too large to draw: a gauge is at most " +
                       PixelLimit());
    auto at = std::find_if(placements_.begin(), placements_.end(),
                           [&](const std::unique_ptr<Placement>& p) { return p->spot.turn > spot.turn; });
    placements_.insert(at, std::move(placement));
    return {};
}

Status Panel::Replace(const std::string& module_path, const std::string& new_path) {
    std::string full = FullPath(module_path);
    auto answers = [&](const Spot& p) { return SameFileName(p.module_path, full); };
    std::vector<Spot> spots;
    std::erase_if(placements_, [&](std::unique_ptr<Placement>& p) {
        if (!answers(p->spot)) return false;
        p->gauge->Shutdown();
        Spot& spot = spots.emplace_back(p->spot);
        spot.last_width = p->gauge->width();
        spot.last_height = p->gauge->height();
        return true;
    });
    std::erase_if(empty_spots_, [&](const Spot& p) {
        if (!answers(p)) return false;
        spots.push_back(p);
        return true;
    });
    if (spots.empty()) return Failure(module_path + ": no gauge on the panel was placed from it");
    // Unloaded only once no placement refers to it.
    std::erase_if(modules_, [&](const LoadedModule& m) { return answers({m.module_path}); });
    Result<std::unique_ptr<PanelModule>> loaded = Load(new_path, spots);
    if (!loaded) return std::move(loaded).error();
    PanelModule& module = *modules_.emplace_back(LoadedModule{full, std::move(*loaded)}).module;
    // A place the rebuilt gauge is too large to draw at is left off the
    // panel, as Place leaves it.
    for (const Spot& spot : spots) (void)Put(module, spot, module_path);
    for (auto& p : placements_)
        if (&p->gauge->module() == &module) p->gauge->Start();
    return {};
}

PanelGauge* Panel::FindGauge(const std::string& name) {
    char* end = nullptr;
    long number = std::strtol(name.c_str(), &end, 10);
    if (!name.empty() && !*end) return number >= 1 && size_t(number) <= size() ? &gauge(size_t(number - 1)) : nullptr;
    for (auto& p : placements_)
        if (SameFileName(p->gauge->module().name(), name)) return p->gauge.get();
    return nullptr;
}

void Panel::Start() {
    for (auto& p : placements_) p->gauge->Start();
}

void Panel::Frame() {
    simulation_.Step();
    // Modules in runners work on their frames side by side; one whose gauges
    // send key events in a frame waits for those before it and holds up
    // those after, so that each sees what the events did, as in turn.
    // A module takes one unit at a time: one placed again further on waits too.
    std::vector<std::vector<PanelGauge*>> begun;
    auto finish = [&] {
        for (std::vector<PanelGauge*>& run : begun) run.front()->module().FinishFrames(run);
        begun.clear();
    };
    ForEachGroup([&](const std::vector<PanelGauge*>& run) {
        PanelModule& module = run.front()->module();
        if (module.sends_in_frames() || Begun(begun, module)) finish();
        if (module.sends_in_frames()) {
            module.RunFrames(run);
            return;
        }
        module.BeginFrames(run);
        begun.push_back(run);
    });
    finish();
    if (after_frame) after_frame();
}

template <typename Each>
void Panel::ForEachGroup(Each each) {
    std::vector<PanelGauge*> run;
    for (size_t i = 0; i < placements_.size(); ++i) {
        PanelGauge* gauge = placements_[i]->gauge.get();
        if (!run.empty() && run.front()->module().group() != gauge->module().group()) {
            each(run);
            run.clear();
        }
        run.push_back(gauge);
    }
    if (!run.empty()) each(run);
}

bool Panel::Click(int x, int y, uint32_t kind) {
    return OfferTopmostFirst(placements_, x, y,
                             [kind](PanelGauge& g, int gx, int gy) { return g.Click(gx, gy, kind); });
}

std::optional<AreaView> Panel::AreaAt(int x, int y, uint32_t kinds, const PanelGauge** gauge) const {
    std::optional<AreaView> area;
    OfferTopmostFirst(placements_, x, y, [&](const PanelGauge& g, int gx, int gy) {
        area = g.AreaAt(gx, gy, kinds);
        if (area && gauge) *gauge = &g;
        return area.has_value();
    });
    return area;
}

bool Panel::FirstStoppedSpot(std::vector<Spot>::const_iterator spot) const {
    return !spot->stopped.empty() &&
           std::none_of(empty_spots_.begin(), spot, [&](const Spot& s) { return s.stopped == spot->stopped; });
}

std::vector<std::string> Panel::Stopped() const {
    std::vector<std::string> stopped;
    for (auto spot = empty_spots_.begin(); spot != empty_spots_.end(); ++spot)
        if (FirstStoppedSpot(spot)) stopped.push_back(spot->stopped);
    for (const LoadedModule& m : modules_)
        if (m.module->stopped())
            stopped.push_back(StoppedReport(m.module_path, m.module->gauge_name(), m.module->stop_reason()));
    return stopped;
}

size_t Panel::StoppedCount() const {
    size_t count = 0;
    for (auto spot = empty_spots_.begin(); spot != empty_spots_.end(); ++spot) count += FirstStoppedSpot(spot);
    for (const LoadedModule& m : modules_) count += m.module->stopped();
    return count;
}

int Panel::width() const {
    int w = 0;
    for (const Spot& s : empty_spots_)
        if (HoldsRoom(s)) w = std::max(w, s.x + Width(s));
    for (auto& p : placements_) w = std::max(w, p->gauge->x() + p->gauge->width());
    return w;
}

int Panel::height() const {
    int h = 0;
    for (const Spot& s : empty_spots_)
        if (HoldsRoom(s)) h = std::max(h, s.y + Height(s));
    for (auto& p : placements_) h = std::max(h, p->gauge->y() + p->gauge->height());
    return h;
}

namespace {

bool Overlaps(const PanelGauge& a, const PanelGauge& b) {
    return !Intersect({a.x(), a.y(), a.x() + a.width(), a.y() + a.height()},
                      {b.x(), b.y(), b.x() + b.width(), b.y() + b.height()})
                .empty();
}

}  // namespace

// Groups are begun together while none overlaps one begun before it; one
// that does waits until those are finished, so every gauge is drawn over
// what lies under it, in placement order.
void Panel::Draw(Canvas& canvas) {
    for (const Spot& s : empty_spots_)
        if (!s.stopped.empty()) DrawStoppedMark(canvas, s.x, s.y, Width(s), Height(s));
    std::vector<std::vector<PanelGauge*>> begun;
    auto finish = [&] {
        for (std::vector<PanelGauge*>& run : begun) run.front()->module().FinishDraw(run, canvas);
        begun.clear();
    };
    auto overlaps_begun = [&](const std::vector<PanelGauge*>& run) {
        if (Begun(begun, run.front()->module())) return true;
        for (const std::vector<PanelGauge*>& earlier : begun)
            for (const PanelGauge* a : earlier)
                for (const PanelGauge* b : run)
                    if (Overlaps(*a, *b)) return true;
        return false;
    };
    ForEachGroup([&](const std::vector<PanelGauge*>& run) {
        if (overlaps_begun(run)) finish();
        run.front()->module().BeginDraw(run, canvas);
        begun.push_back(run);
    });
    finish();
}

void Panel::DrawAreaOverlay(Canvas& canvas) {
    for (auto& p : placements_) {
        const PanelGauge& g = *p->gauge;
        host::DrawAreaOverlay(canvas, {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()}, g.ChildAreas());
    }
}

}  // namespace host
