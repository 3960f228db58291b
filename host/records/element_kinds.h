// What each kind of element holds, in one table: its name, the size of its
// record in each generation, the variables it reads, the callbacks that give
// its readings and the bitmaps it draws from. Whatever treats every kind
// alike (installing, refreshing, describing, checking) goes through it; only
// what each kind does differently (drawing a needle is not drawing a string)
// still asks which kind it has. Offsets only: this builds for 64-bit systems
// too, where the records' own definitions would not keep their layout.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace host {

// A host variable embedded in the record: the host fills its value in
// before the element's callbacks run.
struct KindVariable {
    const char* role;  // "source", "x_source", "sources[1]"...
    uint32_t offset;   // of the HostVariable in the record
};

// A callback whose result is one of the element's readings, the n-th for
// the n-th callback of its kind.
struct KindCallback {
    const char* role;  // "callback", "x_callback", "y_callback"
    uint32_t offset;   // of the function's address in the record
    // The variable it is handed, or -1: it is handed the whole element.
    int handed;
    // The variable whose value is the reading while there is no callback, or
    // -1: the reading stays as it was.
    int without;
};

struct ElementKindInfo {
    uint32_t kind;
    const char* name;
    uint32_t first_generation_size, second_generation_size;
    std::span<const KindVariable> variables;
    std::span<const KindCallback> callbacks;
    // The bitmaps it draws from: none; one, its resource id when positive;
    // or as many as a count in the record, from its resource id up.
    enum class Images { kNone, kOne, kCounted } images;
    uint32_t image_count_offset;  // kCounted
};

// Every kind the host knows, by kind number.
std::span<const ElementKindInfo> ElementKinds();
// The kind of that number, or nullptr for one the host does not know.
const ElementKindInfo* ElementKindOf(uint32_t kind);
// "static image", "needle", "string", "slider", "icon"; "unknown".
std::string ElementKindName(uint32_t kind);
// The size of an element record of this kind, the element header alone for an
// unknown kind.
uint32_t ElementRecordSize(uint32_t kind, int generation);

}  // namespace host
