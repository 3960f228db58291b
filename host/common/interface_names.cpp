/*
 * Puts area kinds and click kinds into words. One table pairs each click flag with its name and
 * serves lookups in both directions.
 */
#include "interface_names.h"

#include "records.h"

namespace host {

namespace {

constexpr ClickKind kClickKinds[] = {
    {kLeftClick, "left"}, {kRightClick, "right"}, {kMiddleClick, "middle"}, {kLeftDrag, "drag"}};

}  // namespace

std::string AreaKindName(uint32_t kind) {
    switch (kind) {
    case kListEnd: return "list end";
    case kParent: return "parent";
    case kChild: return "child";
    case kParentEnd: return "parent end";
    default: return "unknown";
    }
}

std::span<const ClickKind> ClickKinds() { return kClickKinds; }

std::string ClickKindNames(uint32_t event_flags, const std::string& separator) {
    std::string names;
    // Names come in table order, whatever the order of the bits; bits outside the table are passed
    // over, so the result can be empty.
    for (const ClickKind& kind : kClickKinds)
        if (event_flags & kind.flag) names += (names.empty() ? "" : separator) + kind.name;
    return names;
}

// The match is exact, and the pointer leads into the static table, so it stays valid.
const ClickKind* ClickKindNamed(const std::string& name) {
    for (const ClickKind& kind : kClickKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

}  // namespace host
