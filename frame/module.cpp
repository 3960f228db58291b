/*
 * Holds the record through which the host's services reach the module, and the two ways gauges
 * turn a variable's real into an integer.
 */
#include "module.h"

#include <windows.h>

#include <cstring>

constinit ImportTableRecord ImportTable = {
    .import_id = kImportId,
    .services = nullptr,
    .end_id = 0,
    .end_pointer = 0,
};

void __stdcall module_init() {}
void __stdcall module_deinit() {}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }

int32_t TruncateToInt32(double value) {
    // Negating the range test catches NaN too; -2147483648.5 passes and truncates to INT32_MIN.
    if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(value);
}

uint32_t LowWord(const HostVariable& variable) {
    uint32_t word;
    std::memcpy(&word, &variable.value, sizeof word);
    return word;
}
