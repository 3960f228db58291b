// panelwindow.exe's command line: help, and a clear message with a non-zero
// status for what cannot be shown, before any window is made.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "tool_run.h"

namespace {

using test::ToolRun;

ToolRun Panelwindow(const std::string& arguments) { return test::RunTool("panelwindow", arguments); }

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
