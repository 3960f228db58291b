#include "own_console.h"

#include <windows.h>

#include <conio.h>
#include <cstdio>

#include "path_names.h"

namespace host {

namespace {

// A console window, and no process on it but this one. Under Wine run from a
// terminal the console has no window, so a run there never waits.
bool AloneOnConsoleWindow() {
    if (GetConsoleWindow() == nullptr) return false;
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

}  // namespace

OwnConsole::OwnConsole() : alone_(AloneOnConsoleWindow()) {}

OwnConsole::~OwnConsole() {
    if (!alone_) return;
    std::fflush(stdout);
    std::fputs("\nPress any key to close this window.\n", stderr);
    std::fflush(stderr);
    _getch();
}

std::string BesideInput(const std::string& input, const std::string& suffix) {
    std::string name = FileName(input);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    std::string folder = FolderOf(input);
    return (folder.empty() ? "" : folder + "\\") + name + suffix;
}

}  // namespace host
