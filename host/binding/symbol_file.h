// The symbol file beside a module (NAME.sym beside NAME.gau), read when a
// fault message is made, so that the message names the function and source
// line of the place in the module, not only its offset.
#pragma once

#include <cstdint>
#include <string>

#include "module_symbols.h"
#include "result.h"

namespace host {

// "C:\gauges\MY_OILT.gau" -> "C:\gauges\MY_OILT.sym".
std::string SymbolFileBeside(const std::string& module_path);

// The symbols of the module at `module_path`, or why there are none: no
// file beside it, or one that cannot be read, is not a symbol file or was
// written for another build of the module.
Result<ModuleSymbols> ReadSymbolsBeside(const std::string& module_path);

// "MY_OILT.gau+0x10F3 (NeedleCallback()+0x23, needle.cpp:41)": the module's
// file name and the offset, then the function and line where the symbol
// file beside it has them. The offset alone when there is no file or the
// offset is in no function it lists; with a word on the file when it is
// there but cannot be read.
std::string DescribeModuleOffset(const std::string& module_path, uint32_t offset);

}  // namespace host
