// One module alone on a panel, as the tools that study a gauge run it
// (--describe, gaugecheck): at the panel's origin at its own size, at
// in-flight values with the bus on, its sounds logged and not played.
#pragma once

#include <string>
#include <vector>

#include "host.h"
#include "panel.h"
#include "result.h"

namespace host {

class OneGaugeRun {
public:
    explicit OneGaugeRun(const std::string& module_path, double hang_seconds = kDefaultHangSeconds);
    OneGaugeRun(const OneGaugeRun&) = delete;
    OneGaugeRun& operator=(const OneGaugeRun&) = delete;

    // Done, or why the module is not on the panel: it did not load, or its
    // own start-up failed (Error::Kind::kGaugeStopped).
    const Status& placed() const { return placed_; }
    Host& host() { return host_; }
    Panel& panel() { return panel_; }
    // The module's records are in this process: a tool that studies a gauge
    // runs in a process of its own.
    PlacedGauge& gauge() { return *panel_.gauge(0).in_process(); }

    // The first report of the gauge stopped (a fault or a hang); "" while it runs.
    std::string stopped() const { return host_.stopped().empty() ? std::string() : host_.stopped().front(); }
    // Every token the gauge reads, as far as the calls logged so far and its
    // installed elements tell.
    std::vector<uint32_t> TokensRead();

private:
    Host host_;
    Panel panel_{host_};
    Status placed_;
};

}  // namespace host
