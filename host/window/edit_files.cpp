/*
 * Saves a layout by way of a temporary file, lets the user pick a module file, and decides how
 * that module's path is written into a layout. Paths are UTF-8 in the interface and are widened
 * for the Windows calls. The functions share no state; a failed save comes back as a status
 * carrying the system's own words.
 */
#include "edit_files.h"

#include <commdlg.h>

#include <vector>

#include "file_names.h"
#include "path_names.h"
#include "wide_text.h"

namespace panelwindow {

namespace {

std::string SystemError(DWORD code) {
    wchar_t* text = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                   code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // A code Windows has no text for leaves the pointer null and gives, say, "error 1234".
    std::string said = text ? host::Utf8(text) : "error " + std::to_string(code);
    LocalFree(text);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == '.')) said.pop_back();
    return said;
}

}  // namespace

host::Status WriteLayoutFile(const std::string& path, const std::string& text) {
    // Being in the same folder keeps the final move a rename within one volume; the process id
    // keeps two running programs off each other's temporary file.
    std::wstring target = host::Wide(path), written = target + L".saving-" + std::to_wstring(GetCurrentProcessId());
    HANDLE file =
        CreateFileW(written.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return host::Failure(path + ": cannot be saved: " + SystemError(GetLastError()));
    DWORD wrote = 0;
    bool whole = WriteFile(file, text.data(), DWORD(text.size()), &wrote, nullptr) && wrote == text.size();
    // Read before CloseHandle and DeleteFileW, which can overwrite the thread's last error.
    DWORD why = GetLastError();
    CloseHandle(file);
    if (whole && MoveFileExW(written.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return {};
    if (whole) why = GetLastError();
    DeleteFileW(written.c_str());
    return host::Failure(path + ": cannot be saved: " + SystemError(why));
}

std::optional<std::string> ChooseModuleFile(HWND owner, const std::string& folder) {
    // The dialog takes the buffer's contents as the initial file name, so it must start with a
    // null.
    std::vector<wchar_t> chosen(4096, L'\0');
    std::wstring start = host::Wide(folder);
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = L"Gauge modules (*.gau)\0*.gau\0All files (*.*)\0*.*\0";
    dialog.lpstrFile = chosen.data();
    dialog.nMaxFile = DWORD(chosen.size());
    dialog.lpstrInitialDir = start.c_str();
    dialog.lpstrTitle = L"Add a gauge to the panel";
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&dialog)) return std::nullopt;
    return host::Utf8(chosen.data());
}

std::string ModuleAsWritten(const std::string& module_file, const std::string& layout_path,
                            const std::string& module_folder) {
    // A path without a folder is in the current one.
    auto folder_of = [](const std::string& path) {
        std::string folder = host::FolderOf(path);
        return folder.empty() ? std::string(".") : folder;
    };
    std::string folder = folder_of(module_file), layout_folder = folder_of(layout_path);
    // With the layout at C:\p\a.txt, C:\p\g.gau is written as g.gau, while a module elsewhere
    // keeps its path as given.
    if (SameFile(folder, layout_folder) || SameFile(folder, module_folder)) return host::FileName(module_file);
    return module_file;
}

}  // namespace panelwindow
