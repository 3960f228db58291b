// How far the host follows a module's records. No gauge comes near these;
// they only keep a malformed module from making the host walk for ever. Every
// walk (installing, drawing, clicking, describing) stops at the same place,
// so what is drawn and what --describe lists agree.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

constexpr size_t kMostElements = 256;      // in one element tree
constexpr int kDeepestTree = 64;           // levels below the root
constexpr int kMostChildren = 64;          // in one children array
constexpr int kMostFailureRows = 64;       // in one failure list
constexpr uint32_t kMostTableRows = 64;    // in a needle's table
constexpr uint32_t kMostIconImages = 64;   // bitmaps an icon is looked for in
constexpr int kMostAreas = 256;            // records in a mouse-area list
constexpr size_t kLongestGaugeName = 256;  // characters

}  // namespace host
