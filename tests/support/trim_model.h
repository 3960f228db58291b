// A reference model of LUNDAR_TRIM's slot click, written from its rule apart
// from the module's code.
#pragma once

#include <cstdint>

#include "truncated.h"

// The quotient must be an IEEE double before it is truncated, as the
// module's is, whatever precision the x87 unit is left at.
#if !defined(__SSE2_MATH__)
#error "trim_model.h computes in SSE2: build with -msse2 -mfpmath=sse"
#endif

namespace test {

// The trim value a click at height y sends with the slot installed `height`
// high: the product wraps as 32-bit machine arithmetic does.
inline int32_t TrimValue(int32_t y, int32_t height) {
    const int32_t product = int32_t(uint32_t(y) * 32766u);
    return int32_t(16363u - uint32_t(Truncated(double(product) / height)));
}

}  // namespace test
