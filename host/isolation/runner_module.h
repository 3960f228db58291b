// A module file loaded in a runner process of its own (gaugerunner.exe,
// runner_service.h), driven from the panel's process over their board
// (runner_protocol.h). The panel keeps the simulation, the compositing and
// the reports; the runner keeps the module, its records, its services and
// its drawing. Whatever the module does ends at most its runner: its
// gauges are stopped and named, and the panel goes on.
#pragma once

#include <memory>
#include <string>

#include "host.h"
#include "panel_module.h"

namespace host {

// An Error names the file and the reason; of the kind kGaugeStopped when the
// module's own code failed while it loaded, its runner included.
Result<std::unique_ptr<PanelModule>> LoadInRunner(Host& host, const std::string& path);

}  // namespace host
