// Fuzz target: a module's symbol file, read as a fault message reads it, and
// looked up at offsets around what it lists.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "module_symbols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::Result<host::ModuleSymbols> symbols =
        host::ParseModuleSymbols(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!symbols) return 0;
    for (const host::SymbolFunction& f : symbols->functions)
        for (uint32_t offset : {f.start - 1, f.start, f.start + f.size / 2, f.start + f.size - 1, f.start + f.size})
            if (std::optional<host::SymbolPlace> place = host::FindSymbol(*symbols, offset))
                (void)host::DescribePlace(*place);
    return 0;
}
