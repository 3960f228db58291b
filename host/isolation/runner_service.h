// The runner's side of its board (gaugerunner.exe): one module loaded at a
// time, its services served, its gauges driven, clicked and drawn into the
// picture the host shares, as the host asks (runner_protocol.h). Everything
// but the loading runs on the guard's thread, so that a module call, a
// service or the drawing of its records that faults ends the work there and
// the host is told why; a hang the host itself sees, and ends the runner.
#pragma once

#include "child_link.h"

namespace host {

// Serves the host until it says to quit or ends: the runner's exit status.
int ServeHost(ChildLink& link);

}  // namespace host
