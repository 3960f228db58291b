// The variables a gauge reads, as the host can tell them: those it asks for
// through the services, and those its elements' records name. The tools
// that study a gauge (--describe, gaugecheck) read them here alike.
#pragma once

#include <cstdint>
#include <vector>

#include "gauge_module.h"
#include "host.h"
#include "result.h"

namespace host {

// Whether the call initializes or looks up a variable.
bool AsksForVariable(const ServiceCall& call);

// The token of the variable such a call hands over, read only when the whole
// variable lies readable in the module; an error when it does not.
Result<uint32_t> RequestedToken(const GaugeModule& module, const ServiceCall& call);

// Every token the elements of the installed tree name, in drawing order.
std::vector<uint32_t> TokensNamed(const GaugeModule& module);

// Every token the gauge reads: asked for in `calls`, or named by its
// elements; each once, none 0, in the order first met.
std::vector<uint32_t> TokensRead(const GaugeModule& module, const std::vector<ServiceCall>& calls);

}  // namespace host
