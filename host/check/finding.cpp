#include "finding.h"

#include <cstdlib>

#include "gauge_module.h"

namespace host {

void TakeSite(const CallSite& site, Finding* finding) {
    switch (site.kind) {
    case CallSite::kEntryPoint: finding->call_kind = "entry point"; break;
    case CallSite::kRoutine:
        finding->call_kind = "routine";
        finding->routine = RoutineName(site.routine);
        break;
    case CallSite::kGaugeCallback:
        finding->call_kind = "gauge callback";
        finding->service = site.number;
        break;
    case CallSite::kElementCallback:
        finding->call_kind = "element callback";
        finding->element = site.element;
        break;
    case CallSite::kMouseFunction:
        finding->call_kind = "mouse function";
        finding->area = site.number;
        break;
    }
}

void TakePlace(HMODULE module, const void* at, Finding* finding) {
    if (!at) return;
    finding->module_offset = OffsetIn(module, at);
    finding->symbol = DescribeAddress(at);
}

std::optional<uint32_t> OffsetNamed(const std::string& message, const std::string& module_file_name) {
    std::string mark = module_file_name + "+0x";
    size_t at = message.find(mark);
    if (module_file_name.empty() || at == std::string::npos) return std::nullopt;
    const char* digits = message.c_str() + at + mark.size();
    char* end = nullptr;
    unsigned long offset = std::strtoul(digits, &end, 16);
    if (end == digits) return std::nullopt;
    return uint32_t(offset);
}

}  // namespace host
