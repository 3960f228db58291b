// A loaded module's image as the record reader sees it: its headers read
// through the same checks as a file's, and each section's access as the
// system has it (VirtualQuery), so a section made no-access is seen as such.
#pragma once

#include <windows.h>

#include <string>

#include "module_image.h"
#include "pe_image.h"

namespace host {

bool ReadLoadedImage(HMODULE handle, PeHeaders* headers, ModuleImage* image, std::string* why);

}  // namespace host
