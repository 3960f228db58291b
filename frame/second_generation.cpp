/*
 * Carries out the two services a gauge callback passes on, with ResetDone as state kept between
 * calls.
 */
#include "second_generation.h"

constinit int32_t ResetDone = 0;

void HandleGaugeService(const SecondGenerationGauge& gauge, int32_t service) {
    if (service == kServiceUpdate) {
        // Lookups come first, so recompute can use their results.
        for (HostVariable* const* v = gauge.standalone_variables; *v; ++v) LookupVariable(*v);
        gauge.recompute();
    } else if (service == kServiceReset && !ResetDone) {
        ResetDone = 1;
        for (int32_t* const* cell = gauge.state_cells; *cell; ++cell) **cell = 0;
    }
}
