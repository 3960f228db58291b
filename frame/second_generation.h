// The service convention of a second-generation (header version 800) gauge:
// service 6 looks up the stand-alone variables and recomputes the state,
// the first service 10 zeroes the state cells; every other number is ignored.
#pragma once

#include "module.h"

struct SecondGenerationGauge {
    HostVariable* const* standalone_variables;  // null-terminated, declaration order
    int32_t* const* state_cells;                // null-terminated, in the order they are cleared
    void (*recompute)();                        // the gauge's own service-6 step
};

constexpr int32_t kServiceUpdate = 6;
constexpr int32_t kServiceReset = 10;

// Set by the first service 10 and never cleared while the module is loaded.
extern int32_t ResetDone;

void HandleGaugeService(const SecondGenerationGauge& gauge, int32_t service);

constexpr ModuleLinkage SecondGenerationLinkage(GaugeHeader* header) { return MakeLinkage(0x800, header); }
