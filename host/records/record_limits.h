// How far the host follows a module's records. No gauge comes near these;
// they only keep a malformed module from making the host walk for ever. Every
// walk (loading, installing, drawing, clicking, describing) stops at the same place,
// so what is drawn and what --describe lists agree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

constexpr size_t kMostElements = 256;          // in one element tree
constexpr int kDeepestTree = 64;               // levels below the root
constexpr int kMostChildren = 64;              // in one children array
constexpr int kMostFailureRows = 64;           // in one failure list
constexpr uint32_t kMostTableRows = 64;        // in a needle's table
constexpr uint32_t kMostIconImages = 64;       // bitmaps an icon is looked for in
constexpr int kMostAreas = 256;                // records in a mouse-area list
constexpr size_t kLongestGaugeName = 256;      // characters
constexpr uint32_t kMostExports = 4096;        // names or functions in the export directory
constexpr size_t kLongestExportName = 256;     // characters
constexpr uint32_t kMostSections = 96;         // in the section table
constexpr uint32_t kLargestImage = 64u << 20;  // bytes of a module's image
constexpr uint32_t kMostImportedDlls = 1024;   // in the import directory
constexpr uint32_t kMostImportsPerDll = 65536;
constexpr size_t kLongestImportName = 4096;  // characters, of a DLL or a function
constexpr uint32_t kMostTlsCallbacks = 64;

}  // namespace host
