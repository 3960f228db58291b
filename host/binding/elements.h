// What the host does with a module's element tree: install its bitmaps and
// image records, and bring every element up to date through its callback.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host.h"
#include "gauge_module.h"

namespace host {

// Both walk the tree under root anew, through the module's image and within
// record_limits.h, and keep only elements whose records the host may write.

// Loads every element's bitmaps from the module's resources and hangs the
// image record on the root, giving it the background bitmap's size where it
// has none; a null record means the module's own.
void InstallTree(Host& host, GaugeModule& module, ElementHeader* root, HMODULE resources, HostImageRecord* image);

// Refreshes every element's embedded variables from the store and asks its
// callback for the reading, hidden elements included; checks string buffers.
void RefreshTree(Host& host, GaugeModule& module, ElementHeader* root);

// "<module> element at +0x<offset>", for fault messages.
std::string ElementName(const GaugeModule& module, const ElementHeader* element);

// The text a string's callback last wrote, as far as it is terminated within
// the buffer; "" before any update.
std::string TextOf(const GaugeModule& module, const ElementHeader* element);

}  // namespace host
