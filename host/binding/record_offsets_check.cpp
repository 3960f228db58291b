// The byte offsets the record reader follows, checked against the records'
// own definitions for the 32-bit build.
#include <cstddef>

#include "record_offsets.h"
#include "records.h"

namespace host::offsets {

// Checks at compile time and adds nothing to the program. The message is the constant's own name
// as written, so a mismatch points at the constant to correct.
#define SAME(constant, value) static_assert((constant) == (value), #constant)

// A size is checked beside the offsets because a field added after the last checked one moves no
// offset, yet changes the size.
SAME(kLinkageSize, sizeof(ModuleLinkage));
SAME(kLinkageModuleId, offsetof(ModuleLinkage, module_id));
SAME(kLinkageFirstHeader, offsetof(ModuleLinkage, gauge_headers));
SAME(kImportTableSize, sizeof(ImportTableRecord));
SAME(kImportTableId, offsetof(ImportTableRecord, import_id));
SAME(kHeaderSize, sizeof(GaugeHeader));
// The two header forms differ in type and each has its own size; the header offsets below are
// taken from GaugeHeader alone.
SAME(kHeader800Size, sizeof(GaugeHeader800));
SAME(kHeaderVersion, offsetof(GaugeHeader, header_version));
SAME(kHeaderGaugeName, offsetof(GaugeHeader, gauge_name));
SAME(kHeaderRootList, offsetof(GaugeHeader, root_list));
SAME(kHeaderMouseAreas, offsetof(GaugeHeader, mouse_areas));
SAME(kElementHeaderSize, sizeof(ElementHeader));
SAME(kElementKind, offsetof(ElementHeader, element_kind));
SAME(kElementChildren, offsetof(ElementHeader, children));
SAME(kElementFailures, offsetof(ElementHeader, failures));
SAME(kStaticImage610Size, sizeof(StaticImage610));
SAME(kStaticImage800Size, sizeof(StaticImage800));
// The size covers the whole variable, while token and value are checked singly because they are
// reached by offset.
SAME(kHostVariableSize, sizeof(HostVariable));
SAME(kHostVariableToken, offsetof(HostVariable, token));
SAME(kHostVariableValue, offsetof(HostVariable, value));
SAME(kNeedleSize, sizeof(NeedleElement));
SAME(kNeedleSource, offsetof(NeedleElement, source));
SAME(kNeedleCallback, offsetof(NeedleElement, update_callback));
SAME(kNeedleTable, offsetof(NeedleElement, table));
SAME(kNeedleTableRows, offsetof(NeedleElement, table_rows));
SAME(kStringSize, sizeof(StringElement));
SAME(kStringSources, offsetof(StringElement, sources));
SAME(kStringCallback, offsetof(StringElement, update_callback));
SAME(kSliderSize, sizeof(SliderElement));
// Each axis has its own source and callback, so four offsets are checked: a swap of X and Y in the
// record would leave the size unchanged.
SAME(kSliderXSource, offsetof(SliderElement, x_source));
SAME(kSliderXCallback, offsetof(SliderElement, x_callback));
SAME(kSliderYSource, offsetof(SliderElement, y_source));
SAME(kSliderYCallback, offsetof(SliderElement, y_callback));
SAME(kIconSize, sizeof(IconElement));
SAME(kIconSource, offsetof(IconElement, source));
SAME(kIconImageCount, offsetof(IconElement, image_count));
SAME(kIconCallback, offsetof(IconElement, update_callback));
// Only the size is compared for this row, so reordering its fields would pass here.
SAME(kFailureRowSize, sizeof(FailureRecord));
SAME(kTableRowSize, sizeof(NonlinearityRow));
SAME(kTableRowValue, offsetof(NonlinearityRow, value));
SAME(kMouseAreaSize, sizeof(MouseArea));

}  // namespace host::offsets
