// panelwindow: opens a window that shows a panel layout (or one module) live,
// at the simulator's 18 frames a second, to be clicked and set by hand. A
// windowed program: what it says goes to its log pane and log file, and to
// the standard output and error it was given, if any; started without them
// (from Explorer), a failure before the window opens shows in a message box.
#include <windows.h>

#include <cstdio>
#include <string>

#include "fonts.h"
#include "layout_follower.h"
#include "message_log.h"
#include "options.h"
#include "panel_session.h"
#include "panel_window.h"
#include "path_names.h"
#include "report.h"
#include "wide_text.h"

namespace {

using panelwindow::kSay;

constexpr int kRunFailed = 1;       // the window could not show the panel
constexpr int kBadCommandLine = 2;  // the command line asks for what cannot be done

bool HasStandardHandle(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE;
}

void ShowInBox(const std::string& text, UINT icon) {
    MessageBoxW(nullptr, host::Wide(text).c_str(), L"panelwindow", MB_OK | icon);
}

int Failed(const std::string& why) {
    kSay.Failed(why);
    if (!HasStandardHandle(STD_ERROR_HANDLE)) ShowInBox(why, MB_ICONERROR);
    return kRunFailed;
}

// Why no window could be made: under Wine a window needs the X display that
// DISPLAY names, and the Wine session's desktop must have been started with one.
std::string WithoutWindow(const std::string& error) {
    char display[256];
    DWORD length = GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    std::string which =
        length && length < sizeof display
            ? "DISPLAY is '" + std::string(display) +
                  "': check that an X server answers there. If one does, another Wine program started this "
                  "Wine session's desktop without a display: end the session (wineserver -k), or give the window "
                  "a desktop of its own (wine explorer /desktop=panel,1600x1000 panelwindow.exe)"
            : "DISPLAY is not set: start an X server (or Xvfb) and set it, e.g. DISPLAY=:0";
    return error + "; panelwindow needs an X display (DISPLAY) under Wine. " + which;
}

// Runs the window's frames and messages until it is closed.
void RunUntilClosed(panelwindow::PanelWindow& window) {
    timeBeginPeriod(1);  // waits to the millisecond, so frames come on time
    MSG message;
    for (;;) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                timeEndPeriod(1);
                return;
            }
            window.Dispatch(message);
        }
        DWORD wait = window.RunDueFrames();
        if (wait) window.WaitForNextFrame(wait);
    }
}

// The log file beside the input, or where it could go, once the window is
// up: a failure before shows on the standard error or in a message box, and
// leaves no file behind. The log pane says where it is.
void StartLog(const std::string& input) {
    std::string path = panelwindow::LogFileFor(input);
    if (host::Status opened = panelwindow::OpenLogFile(path); !opened)
        panelwindow::Say("warning: " + opened.message() + "; the messages show in the window only");
    else
        panelwindow::Say("messages also in " + path);
}

int Run(const panelwindow::Options& o, const std::string& input) {
    panelwindow::LayoutFollower follower(
        input, {o.module_folder, o.hang_seconds, o.sound,
                o.in_process ? host::Isolation::kInProcess : host::Isolation::kRunners});
    host::Result<std::unique_ptr<panelwindow::PanelSession>> session = follower.Open();
    if (!session) return Failed(session.message());

    panelwindow::PanelWindow window(**session);
    if (host::Status made = window.Create("panelwindow - " + host::FileName(input)); !made)
        return Failed(WithoutWindow(made.message()));
    window.Follow(follower, std::move(*session));
    panelwindow::ReportWindow(window);
    StartLog(input);
    RunUntilClosed(window);
    panelwindow::ReportFrames(window);
    return 0;
}

}  // namespace

int main() {
    host::PrintInUtf8();
    host::Utf8Arguments arguments;
    host::Result<panelwindow::Options> options = panelwindow::ReadOptions(arguments.argc(), arguments.argv());
    if (!options) {
        kSay.BadCommandLine(options.message());
        if (!HasStandardHandle(STD_ERROR_HANDLE)) ShowInBox(options.message(), MB_ICONERROR);
        return kBadCommandLine;
    }
    if (options->usage) {
        if (HasStandardHandle(STD_OUTPUT_HANDLE))
            std::fputs(panelwindow::kUsage, stdout);
        else
            ShowInBox(panelwindow::kUsage, MB_ICONINFORMATION);
        return 0;
    }
    host::Result<std::string> input = options->input.empty() ? panelwindow::DefaultLayout() : options->input;
    if (!input) return Failed(input.message());
    host::MakeMappedFontsAvailable();
    return Run(*options, *input);
}
