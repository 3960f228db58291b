// What panelhost prints: its messages, what the gauges did in a run, and a
// module's description.
#pragma once

#include <string>

#include "command_line.h"
#include "host.h"
#include "module_description.h"

inline constexpr char kTool[] = "panelhost";
inline const host::ToolMessages kSay(kTool);

// The key events and sounds the gauges produced, in order (unless quiet),
// then each host fault once with how often it came, and every stopped gauge.
void ReportGaugeOutput(host::Host& host, bool quiet);

// The description as text, or as JSON.
void PrintDescription(const host::ModuleDescription& description, bool json);
