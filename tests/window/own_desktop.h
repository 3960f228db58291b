// Windows of a test go on a desktop of its own, which Wine sets up on the
// test's display even when another process set up the default one without.
#pragma once

#include <windows.h>

#include <string>

inline bool OnOwnDesktop() {
    static const bool switched = [] {
        std::string name = "window-test-" + std::to_string(GetCurrentProcessId());
        HDESK desktop = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        return desktop && SetThreadDesktop(desktop);
    }();
    return switched;
}
