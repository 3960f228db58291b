/*
 * Holds the constant table that describes each element kind, and the lookups into it. A table row
 * points to the kind's variables and callbacks, and a callback refers to a variable by its index
 * in that same list, so reordering a variable list means changing the callbacks' numbers too. The
 * kind number is itself the index of the row.
 */
#include "element_kinds.h"

#include <iterator>

#include "record_offsets.h"
#include "records.h"

namespace host {

namespace {

using namespace offsets;
using Images = ElementKindInfo::Images;

constexpr KindVariable kNeedleVariables[] = {{"source", kNeedleSource}};
constexpr KindCallback kNeedleCallbacks[] = {{"callback", kNeedleCallback, 0, 0}};

constexpr KindVariable kSliderVariables[] = {{"x_source", kSliderXSource}, {"y_source", kSliderYSource}};
// The last two numbers are the variable handed over and the one read when there is no callback: x
// uses variable 0 for both, y variable 1.
constexpr KindCallback kSliderCallbacks[] = {{"x_callback", kSliderXCallback, 0, 0},
                                             {"y_callback", kSliderYCallback, 1, 1}};

constexpr KindVariable kStringVariables[] = {{"sources[0]", kStringSources},
                                             {"sources[1]", kStringSources + kHostVariableSize},
                                             {"sources[2]", kStringSources + 2 * kHostVariableSize}};
// This callback is handed the whole element, and without one the reading stays as it was.
constexpr KindCallback kStringCallbacks[] = {{"callback", kStringCallback, -1, -1}};

constexpr KindVariable kIconVariables[] = {{"source", kIconSource}};
// Handed the whole element, yet without a callback the reading is the value of variable 0.
constexpr KindCallback kIconCallbacks[] = {{"callback", kIconCallback, -1, 0}};

constexpr ElementKindInfo kKinds[] = {
    {kStaticImage, "static image", kStaticImage610Size, kStaticImage800Size, {}, {}, Images::kOne, 0},
    {kNeedle, "needle", kNeedleSize, kNeedleSize, kNeedleVariables, kNeedleCallbacks, Images::kOne, 0},
    {kString, "string", kStringSize, kStringSize, kStringVariables, kStringCallbacks, Images::kNone, 0},
    {kSlider, "slider", kSliderSize, kSliderSize, kSliderVariables, kSliderCallbacks, Images::kOne, 0},
    {kIcon, "icon", kIconSize, kIconSize, kIconVariables, kIconCallbacks, Images::kCounted, kIconImageCount},
};

// Looked up by number at every element of every frame.
constexpr bool NumberedInOrder() {
    for (uint32_t i = 0; i < std::size(kKinds); ++i)
        if (kKinds[i].kind != i) return false;
    return true;
}
// A row added out of order stops the build, where ElementKindOf would otherwise return the wrong
// kind.
static_assert(NumberedInOrder());

}  // namespace

std::span<const ElementKindInfo> ElementKinds() { return kKinds; }

const ElementKindInfo* ElementKindOf(uint32_t kind) { return kind < std::size(kKinds) ? &kKinds[kind] : nullptr; }

std::string ElementKindName(uint32_t kind) {
    const ElementKindInfo* info = ElementKindOf(kind);
    return info ? info->name : "unknown";
}

uint32_t ElementRecordSize(uint32_t kind, int generation) {
    const ElementKindInfo* info = ElementKindOf(kind);
    if (!info) return kElementHeaderSize;
    // Any generation other than 2 gets the first generation's size.
    return generation == 2 ? info->second_generation_size : info->first_generation_size;
}

}  // namespace host
