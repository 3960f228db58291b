#include "module_reloader.h"

#include <windows.h>

#include "file_names.h"
#include "path_names.h"

namespace panelwindow {

namespace {

// The host names the file it was given; the user knows the module file.
std::string Retold(const std::string& error, const std::string& copy, const std::string& module_file) {
    return error.compare(0, copy.size(), copy) == 0 ? module_file + error.substr(copy.size()) : error;
}

}  // namespace

ModuleReloader::ModuleReloader() {
    char temporary[MAX_PATH];
    DWORD length = GetTempPathA(MAX_PATH, temporary);
    folder_ = (length && length < MAX_PATH ? std::string(temporary) : std::string(".\\")) + "panelwindow-" +
              std::to_string(GetCurrentProcessId());
}

ModuleReloader::~ModuleReloader() {
    for (Watched& w : watched_) Discard(&w.latest_copy);
    RemoveDirectoryA(folder_.c_str());
}

std::string ModuleReloader::Copy(const std::string& module_file, std::string* error) {
    std::string folder = folder_ + "\\" + std::to_string(++copies_made_);
    CreateDirectoryA(folder_.c_str(), nullptr);
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string copy = folder + "\\" + host::FileName(module_file);
    if (CopyFileA(module_file.c_str(), copy.c_str(), FALSE)) return copy;
    *error = module_file + ": cannot be copied to " + copy + " to be loaded (error " + std::to_string(GetLastError()) + ")";
    RemoveDirectoryA(folder.c_str());
    return {};
}

void ModuleReloader::Discard(std::string* copy) {
    if (copy->empty()) return;
    DeleteFileA(copy->c_str());
    RemoveDirectoryA(host::FolderOf(*copy).c_str());
    copy->clear();
}

bool ModuleReloader::Place(host::Panel& panel, const std::string& module_file, int x, int y, int width, int height,
                           std::string* error) {
    auto watched = watched_.begin();
    while (watched != watched_.end() && !SameFile(watched->module_file, module_file)) ++watched;
    if (watched == watched_.end()) {
        FileStamp stamp = StampOf(module_file);
        std::string copy = Copy(module_file, error);
        if (copy.empty()) return false;
        watched = watched_.insert(watched_.end(), {module_file, copy, copy, RebuildWatch(stamp)});
    }
    // A gauge placed stopped comes with the reason too.
    std::string placing_error;
    bool placed = panel.Place(watched->placed_from, x, y, width, height, &placing_error);
    *error = Retold(placing_error, watched->placed_from, module_file);
    return placed;
}

std::vector<ReloadOutcome> ModuleReloader::ReloadRebuilt(host::Panel& panel) {
    std::vector<ReloadOutcome> outcomes;
    for (Watched& w : watched_) {
        FileStamp now = StampOf(w.module_file);
        if (!w.watch.Ready(now)) continue;
        w.watch.Taken(now);
        ReloadOutcome& outcome = outcomes.emplace_back(ReloadOutcome{w.module_file});
        std::string copy = Copy(w.module_file, &outcome.error);
        if (copy.empty()) {
            outcome.result = ReloadOutcome::kNotCopied;
            continue;
        }
        std::string error;
        bool loaded = panel.Replace(w.placed_from, copy, &error);
        Discard(&w.latest_copy);  // unloaded by now, good or not
        w.latest_copy = copy;
        if (!loaded) {
            outcome.result = ReloadOutcome::kNotLoaded;
            outcome.error = Retold(error, copy, w.module_file);
        }
    }
    return outcomes;
}

}  // namespace panelwindow
