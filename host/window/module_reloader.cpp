#include "module_reloader.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "file_names.h"
#include "path_names.h"
#include "symbol_file.h"
#include "wide_text.h"

namespace panelwindow {

namespace {

constexpr char kFolderPrefix[] = "panelwindow-";

// A folder and all in it, as far as Windows lets: a module still loaded stays.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = found.cFileName, path = folder + L"\\" + name;
            // Windows lists "." and ".." in a folder too; following them would recurse without end
            // or climb into the parent. In a do-while, continue still goes through FindNextFileW.
            if (name == L"." || name == L"..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        // The open search holds the folder, so it is closed before the folder is removed.
        // RemoveDirectoryW takes only an empty folder: one file that stays keeps every folder
        // above it.
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

bool Runs(DWORD process_id) {
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, process_id);
    // Access denied means the process exists but may not be opened, so it counts as running and
    // its folder is left alone.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    // A process handle is signalled once the process has ended; a wait of 0 returns at once, and a
    // timeout means it still runs.
    bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
}

// A stopped gauge's module is never unloaded, so a window cannot remove its
// copy as it closes: what windows that no longer run left here goes now.
// Windows starting together would each find the same folders, and a folder
// listed by one cannot be removed by another, so each may leave it to the
// other: a window first moves such a folder into its own, which only one
// can do, and removes it there; what it cannot remove goes with its own.
void RemoveLeftCopies(const std::string& temporary, const std::string& own_folder) {
    CreateDirectoryW(host::Wide(own_folder).c_str(), nullptr);
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(host::Wide(temporary + kFolderPrefix + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::string name = host::Utf8(found.cFileName);
        std::string id = name.substr(std::min(name.size(), std::strlen(kFolderPrefix)));
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || id.empty() ||
            id.find_first_not_of("0123456789") != std::string::npos || id.size() > 10)
            continue;
        DWORD process_id = DWORD(std::stoull(id));
        if (Runs(process_id)) continue;
        std::wstring left = host::Wide(temporary + name), claimed = host::Wide(own_folder + "\\ended-" + id);
        if (MoveFileW(left.c_str(), claimed.c_str()))
            RemoveTree(claimed);
        else if (GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND)
            RemoveTree(left);  // not taken by another window: removed in place, as far as Windows lets
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

}  // namespace

ModuleReloader::ModuleReloader() {
    wchar_t temporary[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, temporary);
    std::string parent = length && length < MAX_PATH ? host::Utf8(temporary) : std::string(".\\");
    folder_ = parent + kFolderPrefix + std::to_string(GetCurrentProcessId());
    RemoveLeftCopies(parent, folder_);
}

ModuleReloader::~ModuleReloader() { RemoveTree(host::Wide(folder_)); }

host::Result<std::string> ModuleReloader::Copy(const std::string& module_file) {
    // Numbered for the process, not the reloader: a layout read again brings
    // a new reloader, and a stopped gauge's copy from the last one stays loaded.
    static unsigned copies_made = 0;
    std::string folder = folder_ + "\\" + std::to_string(++copies_made);
    CreateDirectoryW(host::Wide(folder_).c_str(), nullptr);
    CreateDirectoryW(host::Wide(folder).c_str(), nullptr);
    std::string copy = folder + "\\" + host::FileName(module_file);
    if (CopyFileW(host::Wide(module_file).c_str(), host::Wide(copy).c_str(), FALSE)) {
        // Its symbol file goes with it, if it has one, for fault messages to
        // name functions; the copy runs as well without.
        CopyFileW(host::Wide(host::SymbolFileBeside(module_file)).c_str(),
                  host::Wide(host::SymbolFileBeside(copy)).c_str(), FALSE);
        return copy;
    }
    DWORD error = GetLastError();
    RemoveDirectoryW(host::Wide(folder).c_str());
    return host::Failure(module_file + ": cannot be copied to " + copy + " to be loaded (error " +
                         std::to_string(error) + ")");
}

void ModuleReloader::Discard(std::string* copy) {
    if (copy->empty()) return;
    DeleteFileW(host::Wide(*copy).c_str());
    DeleteFileW(host::Wide(host::SymbolFileBeside(*copy)).c_str());
    RemoveDirectoryW(host::Wide(host::FolderOf(*copy)).c_str());
    copy->clear();
}

host::Status ModuleReloader::Place(host::Panel& panel, const std::string& module_file, int x, int y, int width,
                                   int height) {
    auto watched = watched_.begin();
    while (watched != watched_.end() && !SameFile(watched->module_file, module_file)) ++watched;
    // A module file placed several times has one entry, and its gauges share one copy.
    if (watched == watched_.end()) {
        // The stamp is taken before the copy, so a file written during the copying differs from
        // the stamp the watch starts with.
        FileStamp stamp = StampOf(module_file);
        host::Result<std::string> copy = Copy(module_file);
        if (!copy) return std::move(copy).error();
        watched = watched_.insert(watched_.end(), {module_file, *copy, *copy, RebuildWatch(stamp)});
    }
    // A gauge placed stopped comes with the reason too.
    host::Status placed = panel.Place(watched->placed_from, x, y, width, height);
    if (placed) return placed;
    return host::Error{Retold(placed.message()), placed.error().kind};
}

std::vector<ReloadOutcome> ModuleReloader::ReloadRebuilt(host::Panel& panel) {
    std::vector<ReloadOutcome> outcomes;
    for (Watched& w : watched_) {
        FileStamp now = StampOf(w.module_file);
        if (!w.watch.Ready(now)) continue;
        w.watch.Taken(now);
        ReloadOutcome& outcome = outcomes.emplace_back(ReloadOutcome{w.module_file});
        host::Result<std::string> copy = Copy(w.module_file);
        if (!copy) {
            outcome.happened = ReloadOutcome::kNotCopied;
            outcome.error = copy.message();
            continue;
        }
        host::Status loaded = panel.Replace(w.placed_from, *copy);
        if (!w.latest_copy.empty() && w.latest_copy != w.placed_from) w.replaced_copies.push_back(w.latest_copy);
        Discard(&w.latest_copy);  // unloaded by now, good or not
        w.latest_copy = *copy;
        if (!loaded) {
            outcome.happened = ReloadOutcome::kNotLoaded;
            outcome.error = Retold(loaded.message());
        }
    }
    return outcomes;
}

std::string ModuleReloader::Retold(std::string text) const {
    auto put_back = [&text](const std::string& copy, const std::string& module_file) {
        if (copy.empty()) return;
        for (size_t at = text.find(copy); at != std::string::npos; at = text.find(copy, at + module_file.size()))
            text.replace(at, copy.size(), module_file);
    };
    for (const Watched& w : watched_) {
        put_back(w.placed_from, w.module_file);
        put_back(w.latest_copy, w.module_file);
        for (const std::string& copy : w.replaced_copies) put_back(copy, w.module_file);
    }
    return text;
}

}  // namespace panelwindow
