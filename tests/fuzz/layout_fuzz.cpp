// Fuzz target: a panel layout file's text, read as panelhost and the panel
// window read a layout.
#include <cstddef>
#include <cstdint>
#include <string>

#include "panel_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)host::ParseLayout(std::string(reinterpret_cast<const char*>(data), size), "fuzz.ini");
    return 0;
}
