// A module's symbol file (NAME.sym beside NAME.gau, written by the build):
// which function, and which source line, an offset in the module belongs to,
// so that a fault message can name them. The file is text:
//   gauge symbols 1
//   module <SHA-256 of the module file, 64 lowercase hexadecimal digits>
//   function <offset hex> <size hex> <name>
//   line <offset hex> <line, 0 for none> <file name>
// functions and lines each in the order of their offsets. Read here with
// every field checked; nothing in it is trusted further than a name to print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.h"

namespace host {

struct SymbolFunction {
    uint32_t start = 0;  // offset in the module
    uint32_t size = 0;
    std::string name;
};

struct SymbolLine {
    uint32_t start = 0;  // offset in the module; the line holds up to the next row
    uint32_t line = 0;   // 0: no source line from here
    std::string file;
};

struct ModuleSymbols {
    std::string module_sha256;              // of the module file the symbols are for
    std::vector<SymbolFunction> functions;  // by offset, none overlapping
    std::vector<SymbolLine> lines;          // by offset
};

// The file's contents, or why they are not a symbol file: "line 3: ...".
Result<ModuleSymbols> ParseModuleSymbols(std::string_view text);

// Where an offset lies: the function and how far into it, and its source
// line when the table has one inside that function.
struct SymbolPlace {
    std::string function;
    uint32_t offset = 0;  // from the function's start
    std::string file;     // "" when no line is known
    uint32_t line = 0;
};

// Nothing when the offset lies in no listed function.
std::optional<SymbolPlace> FindSymbol(const ModuleSymbols& symbols, uint32_t offset);

// "NeedleCallback()+0x23, needle.cpp:41", or without the line.
std::string DescribePlace(const SymbolPlace& place);

}  // namespace host
