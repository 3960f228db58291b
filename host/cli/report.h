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

// Every variable the gauges read, by token, its value in words where the
// simulation keeps it and raw otherwise; then each key event the gauges sent,
// with its meaning where known and how often it came.
void ReportValues(host::Host& host);

// The description as text, or as JSON.
void PrintDescription(const host::ModuleDescription& description, bool json);
