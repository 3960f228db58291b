// A loaded module's image as the record reader sees it: its headers read
// through the same checks as a file's, and each section's access as the
// system has it (VirtualQuery), so a section made no-access is seen as such.
#pragma once

#include <windows.h>

#include "module_image.h"
#include "pe_image.h"
#include "result.h"

namespace host {

struct LoadedImage {
    PeHeaders headers;
    ModuleImage image;  // reads the module's memory in place
};
Result<LoadedImage> ReadLoadedImage(HMODULE handle);

}  // namespace host
