// A fresh host with the module placed on a panel of its own (once, or
// side by side several times), every call into it watched, and every system
// routine it is bound to from its loading on. Each check makes its own; only
// one host lives at a time. At its end the module is unloaded while the host
// lives, and whatever the module left running is ended before its code goes.
// A check's panel tells its run when that unloading fails, or leaves much
// memory committed, and once one has, the module is not loaded again in that
// run: its end would fail again, or find no memory to load in.
#pragma once

#include <optional>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "call_watch.h"
#include "canvas.h"
#include "checks.h"
#include "host.h"
#include "import_watch.h"
#include "interface_names.h"
#include "one_gauge_run.h"

namespace host {

class CheckPanel {
public:
    explicit CheckPanel(const std::string& module_path, int placements = 1);
    // The run's module, with its hang limit; its unloading's failure is kept in run.unloading_failed.
    explicit CheckPanel(CheckRun& run, int placements = 1);
    ~CheckPanel();
    CheckPanel(const CheckPanel&) = delete;
    CheckPanel& operator=(const CheckPanel&) = delete;

    // Done, or why the module is not on the panel.
    const Status& placed() const { return run_ ? run_->placed() : refused_; }
    Host& host() { return run_->host(); }
    Panel& panel() { return run_->panel(); }
    PlacedGauge& gauge(size_t index = 0) { return *run_->panel().gauge(index).in_process(); }
    CallWatch& watch() { return *watch_; }
    ImportWatch& imports() { return imports_; }

    // One frame of the panel, counted by the watch.
    void Frame();
    // Shuts the gauges down and unloads the module, and tells what it left
    // behind (threads, timers, exception handlers), all of it ended. Nothing
    // runs on the panel after it.
    std::vector<Leftovers::Left> Unload();

    // The first report of the gauge stopped (a fault or a hang); "" while it runs.
    std::string stopped() const { return run_ ? run_->stopped() : std::string(); }
    // The whole panel drawn on black; faults the drawing raised are in host().faults().
    const Canvas& Draw();
    // The texts its string elements last wrote, in drawing order.
    std::vector<std::string> Texts();

    // A click of one kind on one child area, where --describe clicks it too.
    struct AreaClick {
        int area = 0;  // its list position
        const ClickKind* kind = nullptr;
        PlacedGauge::Point at;
    };
    // One click of every kind each child area takes, in list order, at a
    // point the hit test takes to it; an area no point reaches is left out.
    std::vector<AreaClick> ClicksOnEveryArea();
    // Makes those clicks, each followed by `after_each` (a frame, say).
    void ClickEveryAreaOnce(const std::function<void()>& after_each);
    // Every token the gauge reads: asked for through the services, or named
    // by its elements' records.
    std::vector<uint32_t> TokensRead() { return run_->TokensRead(); }

private:
    void Watch(int placements);

    // Declared first, so that the module's imports stay patched until the
    // module is unloaded with the panel.
    ImportWatch imports_;
    std::string module_path_;
    // None when the run's module is not loaded again.
    std::optional<OneGaugeRun> run_;
    Status refused_;
    CheckRun* check_run_ = nullptr;
    int64_t committed_before_ = 0;  // before the run's module loaded
    bool unloaded_ = false;
    std::unique_ptr<CallWatch> watch_;
    Canvas canvas_;
};

// A seeded sequence of whole numbers, the same on every machine for a seed.
class Sequence {
public:
    explicit Sequence(uint64_t seed) : state_(seed * 2 + 1) {}
    uint32_t Below(uint32_t bound);  // 0 to bound - 1; 0 for a bound of 0

private:
    uint64_t state_;
};

}  // namespace host
