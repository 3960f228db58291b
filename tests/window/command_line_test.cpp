// panelwindow.exe's command line: help, and a clear message with a non-zero
// status for what cannot be shown, before any window is made.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ToolRun {
    DWORD status = 0;
    std::string output;  // standard output and error together
};

ToolRun Panelwindow(const std::string& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const char* log = "panelwindow_test_output.txt";
    HANDLE file = CreateFileA(log, GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = startup.hStdError = file;
    std::string command = "panelwindow.exe " + arguments;
    PROCESS_INFORMATION process{};
    ToolRun run;
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "cannot start panelwindow.exe: error " << GetLastError();
    } else {
        if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
            TerminateProcess(process.hProcess, 99);
            ADD_FAILURE() << "panelwindow " << arguments << " did not end by itself";
        }
        GetExitCodeProcess(process.hProcess, &run.status);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(file);
    std::ifstream in(log, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), {});
    return run;
}

TEST(PanelwindowCommandLine, HelpAndWhatCannotBeShown) {
    std::ofstream("not_a_layout.ini") << "[gauges]\nKAVORN_CHT.gau, 10\n";
    const struct {
        const char* arguments;
        DWORD status;
        const char* says;
    } cases[] = {
        {"--help", 0, "usage: panelwindow [options] [LAYOUT.ini | MODULE.gau]"},
        {"--frobnicate", 2, "unknown option '--frobnicate'"},
        {"--modules", 2, "option --modules needs a folder"},
        {"a.ini b.ini", 2, "one layout or module at a time; 'a.ini' and 'b.ini' given"},
        {"no_such_layout.ini", 1, "no_such_layout.ini"},
        {"not_a_layout.ini", 1, "not_a_layout.ini:2:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = Panelwindow(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

}  // namespace
