// The names the host gives the kinds a module's records hold, the same in
// every message, description and control.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace host {

// "list end", "parent", "child", "parent end"; "unknown".
std::string AreaKindName(uint32_t kind);

// A kind of click: the event-flag bit an area must hold to take it, and its name.
struct ClickKind {
    uint32_t flag;
    const char* name;
};
// Left, right, middle, drag: the order clicks are tried and listed in.
std::span<const ClickKind> ClickKinds();
// The names of the kinds the flags take, joined by the separator; "" for none.
std::string ClickKindNames(uint32_t event_flags, const std::string& separator);
// The kind of that name, or nullptr.
const ClickKind* ClickKindNamed(const std::string& name);

}  // namespace host
