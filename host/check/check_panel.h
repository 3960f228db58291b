// A fresh host with the module placed on a panel of its own (once, or
// side by side several times), every call into it watched. Each check makes
// its own; only one host lives at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "call_watch.h"
#include "canvas.h"
#include "host.h"
#include "import_watch.h"
#include "panel.h"

namespace host {

class CheckPanel {
public:
    explicit CheckPanel(const std::string& module_path, int placements = 1);
    CheckPanel(const CheckPanel&) = delete;
    CheckPanel& operator=(const CheckPanel&) = delete;

    bool placed() const { return placed_; }
    const std::string& error() const { return error_; }  // why it was not placed
    Host& host() { return host_; }
    Panel& panel() { return panel_; }
    PlacedGauge& gauge(size_t index = 0) { return panel_.gauge(index); }
    CallWatch& watch() { return *watch_; }

    // The first report of the gauge stopped (a fault or a hang); "" while it runs.
    std::string stopped() const { return host_.stopped().empty() ? std::string() : host_.stopped().front(); }
    // The whole panel drawn on black; faults the drawing raised are in host().faults().
    const Canvas& Draw();
    // The texts its string elements last wrote, in drawing order.
    std::vector<std::string> Texts();
    // One click of every kind each child area takes, at the area's middle,
    // each followed by `after_each` (a frame, say).
    void ClickEveryAreaOnce(const std::function<void()>& after_each);
    // Every token the gauge reads: asked for through the services, or named
    // by its elements' records.
    std::vector<uint32_t> TokensRead();

private:
    Host host_;
    ImportWatch imports_;
    Panel panel_{host_};
    std::unique_ptr<CallWatch> watch_;
    Canvas canvas_;
    bool placed_ = false;
    std::string error_;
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
