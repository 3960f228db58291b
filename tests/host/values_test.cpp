// panelhost --values: the variables the gauges read told in words after the
// run, the key events with their meaning; and the slips a designer makes
// naming a module or a gauge answered with the places looked in and the
// nearest names.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "scratch_file.h"
#include "tool_run.h"

namespace {

using test::ScratchFile;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// What the tool printed, its lines ended as "\n" whatever the console's way.
std::string Printed(const std::string& arguments, DWORD* status) {
    test::ToolRun run = test::RunTool("panelhost", arguments);
    *status = run.status;
    // Expected pieces run across line ends, such as "\n  23: ...", so a carriage return left in
    // would keep them from matching.
    std::erase(run.output, '\r');
    return run.output;
}

// The path made whole, as the host names a place it looked in.
std::string Full(const std::string& path) {
    char full[MAX_PATH];
    // The path need not exist, which lets the tests spell out places where a missing module was
    // sought. It is resolved against the current directory, so the tool has to run from the same
    // one for its messages to match. Zero means failure, and a result of MAX_PATH or more means
    // the buffer was too small, hence both bounds below.
    DWORD length = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
    EXPECT_TRUE(length && length < MAX_PATH) << path;
    return full;
}

// One run of panelhost. Each piece in `present` must occur somewhere in the output and no piece in
// `absent` may; their order is not checked. `what` only labels a failure.
struct OutputCase {
    const char* what;
    std::string arguments;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Runs the tool once per case and expects exit status 0. The checks are EXPECTs, so one failing
// case does not hide the later ones, and each failure prints the whole output.
void ExpectOutputs(const std::vector<OutputCase>& cases) {
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.what);
        DWORD status = 0;
        std::string output = Printed(c.arguments, &status);
        EXPECT_EQ(status, 0u) << output;
        for (const std::string& part : c.present) EXPECT_TRUE(Contains(output, part)) << part << "\n" << output;
        for (const std::string& part : c.absent) EXPECT_FALSE(Contains(output, part)) << part << "\n" << output;
    }
}

// The two leading spaces and the closing newline in a piece pin the whole entry: "  23: " cannot
// match inside "123: ", nor "1800\n" a longer number.
TEST(Values, TellsWhatTheGaugesReadInWordsAndTheKeyEventsWithTheirMeaning) {
    // The cases share this one picture path, which works because the runs follow one another and
    // only the printed text is checked.
    ScratchFile picture("values", ".png");
    const std::string out = " -o " + picture.path();
    // Points of the radio's and the transponder's controls, as --describe clicks them.
    const std::string power_on = " -c 67,117", com_mhz_up = " -c 196,104", nav_swap = " -c 348,82";
    // The numbers follow from the clicks. Two MHz-up clicks take COM standby from the 121.75 of
    // the quiet case to 123.75, told as one line with "twice"; the NAV swap exchanges 113.30 and
    // 110.90. Code 7700 with one thousands-down click reads 6700, and the word 0x2150 reads as
    // 121.50, its digits being the decimal ones after a leading 1. With -q the line printed for
    // each event goes, but the closing summary stays as long as --values is given.
    ExpectOutputs({
        {"the in-flight panel, quiet",
         std::string(PANELS_DIR) + "/in_flight.ini -q --values" + out,
         {"Variables the gauges read, after the run:\n", "  23: COM active 118.30 MHz\n",
          "  617: COM standby 121.75 MHz\n", "  24: NAV active 113.30 MHz\n", "  872: NAV standby 110.90 MHz\n",
          "  38: transponder code 4521\n", "  146: cylinder-head temperature 385 degrees F\n",
          "  305: fuel quantity 31 gallons\n", "  290: fuel capacity 52 gallons\n", "  319: elevator trim 1800\n",
          "  773: electrical bus on\n", "  877: NAV ident off\n",
          "  292: raw 0x0000000000000000 (as a real 0); not kept by the simulation\n",
          "Key events the gauges sent: none\n"},
         {"sound \"", "wrote "}},
        {"the radio switched on and tuned",
         "modules/NAVCOM1_ORNAK.gau -q --values" + power_on + com_mhz_up + com_mhz_up + nav_swap + out,
         {"  617: COM standby 123.75 MHz\n", "  23: COM active 118.30 MHz\n", "  24: NAV active 110.90 MHz\n",
          "  872: NAV standby 113.30 MHz\n", "  0x10065 COM standby MHz up, twice, from NAVCOM1_ORNAK\n",
          "  0x10390 NAV swap, once, from NAVCOM1_ORNAK\n"},
         {"key event 0x"}},
        {"a code set and a knob turned, not quiet",
         "modules/XPDR_ORNAK.gau --values -s 38=word:0x7700 -c 163,55" + out,
         {"key event 0x10397 transponder thousands down, value 0, from XPDR_ORNAK\n", "  38: transponder code 6700\n",
          "  0x10397 transponder thousands down, once, from XPDR_ORNAK\n", "wrote "},
         {}},
        {"values set by hand",
         "modules/NAVCOM1_ORNAK.gau -q --values --bus off -s 23=word:0x2150" + out,
         {"  773: electrical bus off\n", "  23: COM active 121.50 MHz\n", "Key events the gauges sent: none\n"},
         {}},
        {"a dial",
         "modules/KAVORN_CHT.gau -q --values -s 146=450.5" + out,
         {"  146: cylinder-head temperature 450.5 degrees F\n"},
         {"  305: "}},
        {"quiet alone hides the key events and asks for no values",
         "modules/XPDR_ORNAK.gau -q -c 163,55" + out,
         {},
         {"key event", "Variables the gauges read", "Key events the gauges sent"}},
    });
}

// Two places are expected in each full message: the name taken from the current directory, then
// the same name under the modules folder.
TEST(Values, AMissingModuleIsSoughtInFullPathsAndTheNearestNamesOffered) {
    // The gauge stands on the second line of the file, which is why the message below begins with
    // the path and ":2:".
    ScratchFile typo("values_typo", ".ini", "[gauges]\nKAVORN_CHTT.gau, 0, 0\n");
    ScratchFile no_extension("values_no_extension", ".ini", "[gauges]\nKAVORN_CHT, 0, 0\n");
    ScratchFile wrong_case("values_wrong_case", ".ini", "[gauges]\nkavorn_fuell.gau, 0, 0\n");
    ScratchFile nothing_near("values_nothing_near", ".ini", "[gauges]\nNO_SUCH_GAUGE.gau, 0, 0\n");
    // The full path of a folder named without a trailing backslash has none either, so it is added
    // here.
    const std::string modules = Full("modules") + "\\";
    const struct {
        const char* what;
        std::string arguments;
        std::vector<std::string> message;
        bool suggests;
    } cases[] = {
        {"a letter too many",
         typo.path(),
         {typo.path() + ":2: module 'KAVORN_CHTT.gau' not found (looked for " + Full("KAVORN_CHTT.gau") + ", " +
          modules + "KAVORN_CHTT.gau); did you mean 'KAVORN_CHT.gau'?\n"},
         true},
        {"the extension left out",
         no_extension.path(),
         {"module 'KAVORN_CHT' not found", "did you mean 'KAVORN_CHT.gau'?"},
         true},
        {"another case and a letter more",
         wrong_case.path(),
         {"module 'kavorn_fuell.gau' not found", "did you mean 'KAVORN_FUEL.gau'?"},
         true},
        {"on the command line, in a folder",
         "modules/XPDR_ORNAC.gau",
         {"module 'modules/XPDR_ORNAC.gau' not found (looked for " + modules + "XPDR_ORNAC.gau, " + modules +
          "modules\\XPDR_ORNAC.gau); did you mean 'modules/XPDR_ORNAK.gau'?"},
         true},
        {"nothing near",
         nothing_near.path(),
         {"module 'NO_SUCH_GAUGE.gau' not found (looked for " + Full("NO_SUCH_GAUGE.gau") + ", " + modules +
          "NO_SUCH_GAUGE.gau); build it first, or give --modules FOLDER"},
         false},
    };
    // Every message ends in one of two ways, a near name or the advice to build the module;
    // `suggests` says which, and the last two checks demand that one and rule out the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DWORD status = 0;
        std::string output = Printed(c.arguments, &status);
        // A module that cannot be found ends the run with 1, whereas a -c naming an absent gauge,
        // in the next test, ends it with 2.
        EXPECT_EQ(status, 1u) << output;
        for (const std::string& part : c.message) EXPECT_TRUE(Contains(output, part)) << part << "\n" << output;
        EXPECT_EQ(Contains(output, "did you mean"), c.suggests) << output;
        EXPECT_EQ(Contains(output, "build it first"), !c.suggests) << output;
    }
}

// One wrong letter earns a suggestion, while "xpdr", lacking the rest of the name, gets only the
// list.
TEST(Values, AClickNamingAGaugeNotOnThePanelIsToldWhatIsOnIt) {
    const std::string panel = std::string(PANELS_DIR) + "/in_flight.ini";
    // This text follows the message directly, so a suggestion wrongly offered for "xpdr" would
    // come between them and fail the match. The names stand in panel order, the order the numbers
    // 1 to 5 count in.
    const std::string holds =
        " (it holds NAVCOM1_ORNAK, XPDR_ORNAK, KAVORN_FUEL, KAVORN_CHT, LUNDAR_TRIM; or name a gauge by its number, "
        "1 to 5)";
    const struct {
        const char* gauge;
        std::string message;
    } cases[] = {
        {"XPDR_ORNAC", "-c: gauge 'XPDR_ORNAC' is not on the panel; did you mean 'XPDR_ORNAK'?" + holds},
        {"xpdr", "-c: gauge 'xpdr' is not on the panel" + holds},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gauge);
        // The raw output will do here, as no expected message contains a line end.
        test::ToolRun run = test::RunTool("panelhost", panel + " -c " + c.gauge + ":5,5");
        EXPECT_EQ(run.status, 2u) << run.output;
        EXPECT_TRUE(Contains(run.output, c.message)) << c.message << "\n" << run.output;
    }
}

}  // namespace
