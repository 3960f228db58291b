// Where the fields the host follows sit in a module's 32-bit records, for the
// code that reads them as bytes (it builds for 64-bit systems too, where the
// records' own definitions would not keep their layout). The 32-bit build
// checks each against the records' definitions (record_offsets_check.cpp).
#pragma once

#include <cstdint>

namespace host::offsets {

constexpr uint32_t kLinkageSize = 0x20;
constexpr uint32_t kLinkageModuleId = 0x00;
constexpr uint32_t kLinkageFirstHeader = 0x18;

constexpr uint32_t kImportTableSize = 0x10;
constexpr uint32_t kImportTableId = 0x00;

constexpr uint32_t kHeaderSize = 0x58;
constexpr uint32_t kHeader800Size = 0xC4;
constexpr uint32_t kHeaderVersion = 0x00;
constexpr uint32_t kHeaderGaugeName = 0x04;
constexpr uint32_t kHeaderRootList = 0x08;
constexpr uint32_t kHeaderMouseAreas = 0x50;

constexpr uint32_t kElementHeaderSize = 0x3C;
constexpr uint32_t kElementKind = 0x00;
constexpr uint32_t kElementChildren = 0x28;
constexpr uint32_t kElementFailures = 0x2C;
constexpr uint32_t kStaticImage610Size = 0x50;
constexpr uint32_t kStaticImage800Size = 0x60;
constexpr uint32_t kHostVariableSize = 0x1C;
constexpr uint32_t kHostVariableToken = 0x00;
constexpr uint32_t kHostVariableValue = 0x0C;
constexpr uint32_t kNeedleSize = 0xE0;
constexpr uint32_t kNeedleSource = 0x3C;
constexpr uint32_t kNeedleCallback = 0x58;
constexpr uint32_t kNeedleTable = 0x70;
constexpr uint32_t kNeedleTableRows = 0x74;
constexpr uint32_t kStringSize = 0x144;
constexpr uint32_t kStringSources = 0x3C;  // three variables, one after another
constexpr uint32_t kStringCallback = 0x138;
constexpr uint32_t kSliderSize = 0xA8;
constexpr uint32_t kSliderXSource = 0x3C;
constexpr uint32_t kSliderXCallback = 0x58;
constexpr uint32_t kSliderYSource = 0x68;
constexpr uint32_t kSliderYCallback = 0x84;
constexpr uint32_t kIconSize = 0x8C;
constexpr uint32_t kIconSource = 0x3C;
constexpr uint32_t kIconImageCount = 0x70;
constexpr uint32_t kIconCallback = 0x84;

constexpr uint32_t kFailureRowSize = 0x0C;
constexpr uint32_t kTableRowSize = 0x18;  // x, y, then the value as a double
constexpr uint32_t kTableRowValue = 0x08;

constexpr uint32_t kMouseAreaSize = 0x2C;

}  // namespace host::offsets
