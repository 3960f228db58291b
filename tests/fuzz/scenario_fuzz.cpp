// Fuzz target: a gauge's scenario file, read as gaugecheck --expect reads it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)host::ParseScenario(std::string(reinterpret_cast<const char*>(data), size), "fuzz.scenario");
    return 0;
}
