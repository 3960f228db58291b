// The files edit mode reads and writes: the layout saved back, and a module
// file chosen to add to the panel.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "result.h"

namespace panelwindow {

// Writes the whole text to a file beside the layout, then puts it in the
// layout's place, so that no one reading the layout meanwhile reads half of it.
host::Status WriteLayoutFile(const std::string& path, const std::string& text);

// A module file the user picks with the standard open dialog, which starts
// in `folder`; nullopt when the dialog is cancelled.
std::optional<std::string> ChooseModuleFile(HWND owner, const std::string& folder);

// The module as a layout line names it: the file name alone when the layout
// finds it there (beside the layout or in the module folder), else the path.
std::string ModuleAsWritten(const std::string& module_file, const std::string& layout_path,
                            const std::string& module_folder);

}  // namespace panelwindow
