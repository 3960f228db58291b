// Windows of a test go on a desktop of its own, which Wine sets up on the
// test's display even when another process set up the default one without.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

// with_display.sh names the desktop it has brought up already; without it the
// test makes one, and Wine then starts the desktop's window itself.
inline bool OnOwnDesktop() {
    static const bool switched = [] {
        const char* prepared = std::getenv("WINDOW_TEST_DESKTOP");
        std::string name = prepared && *prepared ? prepared : "window-test-" + std::to_string(GetCurrentProcessId());
        HDESK desktop = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
        return desktop && SetThreadDesktop(desktop);
    }();
    return switched;
}
