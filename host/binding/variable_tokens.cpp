/*
 * Gathers variable tokens from two sources: the service calls a gauge made and the records in its
 * element tree. TokensRead joins them, requests first, and drops zeros and repeats.
 */
#include "variable_tokens.h"

#include <algorithm>

#include "element_kinds.h"

namespace host {

bool AsksForVariable(const ServiceCall& call) {
    return (call.position == kInitializeVariablePosition || call.position == kLookupVariablePosition) &&
           !call.args.empty();
}

Result<uint32_t> RequestedToken(const GaugeModule& module, const ServiceCall& call) {
    // The test also covers an empty argument list, so args[0] is read only when it exists;
    // otherwise the address is 0.
    const void* address = GaugeModule::Pointer<const void>(AsksForVariable(call) ? call.args[0] : 0);
    const HostVariable* variable = module.Checked<const HostVariable>(address, Access::kRead);
    if (!variable) return Failure("a variable the gauge asked for lies outside the module");
    return variable->token;
}

std::vector<uint32_t> TokensNamed(const GaugeModule& module) {
    std::vector<uint32_t> tokens;
    for (auto [element, state] : module.tree) {
        const ElementKindInfo* kind = ElementKindOf(element->element_kind);
        // An element of an unknown kind has no known variable offsets, so it is passed over.
        if (!kind) continue;
        for (const KindVariable& v : kind->variables)
            tokens.push_back(
                reinterpret_cast<const HostVariable*>(reinterpret_cast<const uint8_t*>(element) + v.offset)->token);
    }
    return tokens;
}

std::vector<uint32_t> TokensRead(const GaugeModule& module, const std::vector<ServiceCall>& calls) {
    std::vector<uint32_t> tokens;
    auto add = [&](uint32_t token) {
        // The linear search keeps the order of first meeting: 5, 0, 7, 5 gives 5, 7.
        if (token && std::find(tokens.begin(), tokens.end(), token) == tokens.end()) tokens.push_back(token);
    };
    // A request whose variable cannot be read adds nothing and does not stop the rest.
    for (const ServiceCall& call : calls)
        if (AsksForVariable(call))
            if (Result<uint32_t> token = RequestedToken(module, call)) add(*token);
    for (uint32_t token : TokensNamed(module)) add(token);
    return tokens;
}

}  // namespace host
