// panelwindow.exe's command line: help, and a clear message with a non-zero
// status for what cannot be shown, before any window is made.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "scratch_file.h"
#include "tool_run.h"

namespace {

using test::ScratchFile;
using test::ToolRun;

// The table test leaves the desktop name empty, while the display test below passes one of its
// own. Exit status and printed text come back together in the ToolRun, so a case can check both
// from one run.
ToolRun Panelwindow(const std::string& arguments, const std::string& desktop = "") {
    return test::RunTool("panelwindow", arguments, desktop);
}

TEST(PanelwindowCommandLine, HelpAndWhatCannotBeShown) {
    ScratchFile bad_line("window_bad_line", ".ini", "[gauges]\nKAVORN_CHT.gau, 10\n");
    // The picture expected is 12000 pixels a side: the position, the size and a margin as wide as
    // the position, 4000 + 4000 + 4000.
    ScratchFile huge_panel("window_huge_panel", ".ini", "[gauges]\nmodules/KAVORN_CHT.gau, 4000, 4000, 4000, 4000\n");
    // The name mixes Chinese characters with an accented letter; the message has to repeat the
    // path just as it was given.
    ScratchFile named_in_any_script("window_面板_é", ".ini", "[gauges]\nKAVORN_CHT.gau, 10\n");
    ScratchFile control_bytes("window_control_bytes", ".ini",
                              "[gauges]\nKAVORN_CHT.gau, 1, 2\n[variables]\n146 = 4\x1B[2J\n");
    // Status 2 stands for arguments that make no sense, 1 for a file that cannot be read or shown,
    // and 0 for the help asked for.
    const struct {
        std::string arguments;
        DWORD status;
        std::string says;
    } cases[] = {
        {"--help", 0, "usage: panelwindow [options] [LAYOUT.ini | MODULE.gau]"},
        {"--frobnicate", 2, "unknown option '--frobnicate'"},
        {"--modules", 2, "option --modules needs a value: --modules FOLDER"},
        {"--hang-limit", 2, "option --hang-limit needs a value: --hang-limit SECONDS"},
        {"--hang-limit 0", 2, "--hang-limit: time limit '0' is not a number of seconds above 0"},
        {"a.ini b.ini", 2, "one layout or module at a time; 'a.ini' and 'b.ini' given"},
        {"no_such_layout.ini", 1, "no_such_layout.ini: cannot be read"},
        {bad_line.path(), 1, bad_line.path() + ":2:"},
        {huge_panel.path(), 1,
         huge_panel.path() + ": the panel at 12000 x 12000 pixels is too large to draw: a picture is at most 8192 "
                             "pixels a side and 16777216 pixels in all (4096 x 4096)"},
        {'"' + named_in_any_script.path() + '"', 1, named_in_any_script.path() + ":2:"},
        {control_bytes.path(), 1, control_bytes.path() + ":4: value '4\\x1B[2J' of variable 146 is not a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = Panelwindow(c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // Checked in each case, though the last one alone puts an escape byte in; its message has
        // to spell the byte as the four characters \x1B.
        EXPECT_EQ(run.output.find('\x1B'), std::string::npos) << "a control byte printed raw";
    }
}

// Started where no panels folder is near, without a layout: it names the
// places it looked in.
TEST(PanelwindowCommandLine, SaysWhereItLookedForTheDefaultLayout) {
    test::ScratchFolder elsewhere("window_elsewhere");
    ASSERT_TRUE(elsewhere.made()) << GetLastError();
    const std::string& folder = elsewhere.path();
    std::string copy = folder + "\\panelwindow.exe";
    // FALSE lets the copy replace one already there. The source name is relative, so the test has
    // to run in the folder that holds panelwindow.exe.
    ASSERT_TRUE(CopyFileA("panelwindow.exe", copy.c_str(), FALSE)) << GetLastError();
    ToolRun run = test::RunTool(folder + "\\panelwindow", "");
    EXPECT_EQ(run.status, 1u);
    // Each place is looked for by itself. The last two start with a backslash before the scratch
    // folder, so whatever path stands ahead of it is not compared.
    for (const std::string& part :
         {std::string("no layout given, and the default panels\\in_flight.ini is in none of the places looked: "
                      ".\\panels\\in_flight.ini, "),
          "\\" + folder + "\\panels\\in_flight.ini, ", "\\" + folder + "\\..\\panels\\in_flight.ini"})
        EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
}

// No X display: a desktop of its own, so that none another program set up
// with a display is used, and no DISPLAY.
TEST(PanelwindowCommandLine, SaysThatItNeedsAnXDisplay) {
    char display[256];
    // Zero means there is nothing to put back; a length below the buffer's size means the whole
    // value was read.
    DWORD length = GetEnvironmentVariableA("DISPLAY", display, sizeof display);
    SetEnvironmentVariableA("DISPLAY", nullptr);
    // The process id keeps the desktop's name apart from that of another test process running at
    // the same time.
    ToolRun run = Panelwindow("modules/KAVORN_CHT.gau", "window-no-display-" + std::to_string(GetCurrentProcessId()));
    // Put back straight after the run, as the variable belongs to the whole test process and later
    // tests may need the display.
    if (length && length < sizeof display) SetEnvironmentVariableA("DISPLAY", display);
    EXPECT_EQ(run.status, 1u);
    EXPECT_NE(run.output.find("panelwindow needs an X display (DISPLAY) under Wine. DISPLAY is not set"),
              std::string::npos)
        << run.output;
}

}  // namespace
