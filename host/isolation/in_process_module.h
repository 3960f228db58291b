// A module file loaded into the panel's own process, its calls made under
// the host's guard (call_guard.h): what panels did before runners, kept for
// debugging a gauge with a debugger, for the benchmark, and for the tools
// that study a gauge from within a process of their own.
#pragma once

#include <memory>
#include <string>

#include "gauge_module.h"
#include "panel_module.h"

namespace host {

// An Error names the file and the reason; of the kind kGaugeStopped when the
// module's own code failed while it loaded.
Result<std::unique_ptr<PanelModule>> LoadInProcess(Host& host, const std::string& path);

}  // namespace host
