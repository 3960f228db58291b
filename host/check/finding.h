// What a check found, as fields a machine can sort and count, beside the
// sentence the log shows. Plain data, so that a check's result can come back
// from another process as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "call_guard.h"

namespace host {

struct Finding {
    std::string rule;            // "direction flag", "blocking call"...; "" when the check names no one rule
    std::string call_kind;       // "gauge callback", "element callback", "mouse function", "routine", "entry point"; ""
    std::string routine;         // the routine of the header that was called, for a call kind "routine"
    std::string system_routine;  // the system routine the finding names ("Sleep" for a blocking call)
    int service = -1;            // the gauge callback's service
    int element = -1;            // the element, numbered as --describe numbers them
    int area = -1;               // the mouse area, by its list position as --describe numbers them
    int frame = -1;              // frames run in that load before it happened, from 1
    std::optional<uint32_t> module_offset;  // where in the module, from its load address
    std::string symbol;  // the same place as the host names addresses ("X.gau+0x1234", or a function's name)
};

// The call kind and numbers of a call site, as a finding holds them.
void TakeSite(const CallSite& site, Finding* finding);

// Where `at` lies, as an offset in `module` (none outside it) and as the host names the address.
void TakePlace(HMODULE module, const void* at, Finding* finding);

// The place "NAME.gau+0x1234" a message names in the module of that file
// name, as the host's fault messages name a place; none when it names none.
std::optional<uint32_t> OffsetNamed(const std::string& message, const std::string& module_file_name);

}  // namespace host
