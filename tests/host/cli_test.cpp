// panelhost.exe run as a user runs it: what it draws and prints for good
// input, and a clear message with a non-zero status for every bad input.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "png_image.h"
#include "tool_run.h"

namespace {

using test::Png;
using test::ReadPng;
using test::ToolRun;

ToolRun Panelhost(const std::string& arguments) { return test::RunTool("panelhost", arguments); }

void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Panelhost, BadInputGetsAClearMessageAndAFailingStatus) {
    WriteFile("cli_bad_line.ini", "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\nmodules/KAVORN_CHT.gau, 10\n");
    WriteFile("cli_missing_module.ini", "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\nNO_SUCH_GAUGE.gau, 150, 0\n");
    WriteFile("cli_unknown_gauge_click.ini", "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\n[clicks]\nXPDR_ORNAK: 1, 2\n");
    WriteFile("cli_text.gau", "not a module\n");
    const struct {
        const char* what;
        std::string arguments;
        DWORD status;
        std::vector<std::string> message;
    } cases[] = {
        {"nothing to draw", "", 2, {"no module or layout file given", "--help"}},
        {"unknown option", "modules/KAVORN_CHT.gau --zoom 2", 2, {"unknown option '--zoom'"}},
        {"option without its value", "modules/KAVORN_CHT.gau --frames", 2, {"option --frames needs a value"}},
        {"bad frame count", "modules/KAVORN_CHT.gau -f lots", 2, {"-f: frame count 'lots'"}},
        {"bad variable", "modules/KAVORN_CHT.gau -s 146=hot", 2, {"-s: value 'hot' of variable 146 is not a number"}},
        {"bad click", "modules/KAVORN_CHT.gau -c 10", 2, {"-c: expected a click as [GAUGE:]X,Y[,KIND]"}},
        {"two inputs", "modules/KAVORN_CHT.gau cli_bad_line.ini", 2, {"one module or layout file at a time"}},
        {"missing module", "modules/NO_SUCH_GAUGE.gau", 1, {"modules/NO_SUCH_GAUGE.gau: no such file"}},
        {"not a DLL", "cli_text.gau", 1, {"cli_text.gau: not a 32-bit Windows DLL"}},
        {"DLL that is no gauge", "fixtures/not_a_gauge.dll", 1, {"fixtures/not_a_gauge.dll: not a gauge module"}},
        {"malformed layout line", "cli_bad_line.ini", 1, {"cli_bad_line.ini:3: expected 'module file, x, y'"}},
        {"layout naming a module not built", "cli_missing_module.ini", 1,
         {"not built", "cli_missing_module.ini:3: module 'NO_SUCH_GAUGE.gau' not found", "build them first"}},
        {"click naming a gauge not on the panel", "cli_unknown_gauge_click.ini", 1, {"gauge 'XPDR_ORNAK'"}},
        {"unwritable output", "modules/KAVORN_CHT.gau -o no_such_folder/out.png", 1,
         {"no_such_folder/out.png: cannot be written"}},
        {"--size with a layout", "cli_missing_module.ini --size 10x10", 2, {"--size places a single module"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToolRun run = Panelhost(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& part : c.message) EXPECT_TRUE(Contains(run.output, part)) << run.output;
    }
}

TEST(Panelhost, DrawsAModuleWithTheGivenValuesToAPng) {
    std::remove("cli_cht.png");
    ToolRun run = Panelhost("modules/KAVORN_CHT.gau -s 146=500 --background ffffff -o cli_cht.png");
    ASSERT_EQ(run.status, 0u) << run.output;
    EXPECT_TRUE(Contains(run.output, "wrote cli_cht.png, 138 x 138 pixels")) << run.output;
    Png png = ReadPng("cli_cht.png");
    ASSERT_EQ(png.width, 138);
    ASSERT_EQ(png.height, 138);
    const uint8_t* corner = png.at(0, 0);
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255) << "the background shows in the transparent corner";
    // At 500 the needle lies along the 500 mark, up and right of the pivot.
    int red_right = 0, red_left = 0;
    for (int y = 40; y < 85; ++y)
        for (int x = 20; x < 120; ++x) {
            const uint8_t* p = png.at(x, y);
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
                if (x > 70) ++red_right;
                if (x < 60) ++red_left;
            }
        }
    EXPECT_GT(red_right, 50);
    EXPECT_EQ(red_left, 0);

    run = Panelhost("modules/KAVORN_CHT.gau --size 69x69 --background transparent -q -o cli_cht.png");
    ASSERT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(run.output, "") << "quiet";
    png = ReadPng("cli_cht.png");
    EXPECT_EQ(png.width, 69);
    EXPECT_EQ(png.at(0, 0)[3], 0) << "transparent background";
}

TEST(Panelhost, RunsALayoutWithClicksAndPrintsKeyEventsAndFaults) {
    WriteFile("cli_panel.ini",
              "[panel]\nframes = 3\nbackground = 000000\n"
              "[gauges]\n"
              "modules/KAVORN_CHT.gau, 10, 10\n"
              "fixtures/fixture_second_generation.gau, 160, 10\n"
              "fixtures/fixture_first_generation.gau, 160, 80, 160, 160\n"
              "[variables]\n0x7201 = 1\n"
              "[clicks]\n200, 20\nfixture_first_generation: 100, 60, drag\n2: 10, 10, right\n");
    ToolRun run = Panelhost("cli_panel.ini -o cli_panel.png -c 5,5");
    ASSERT_EQ(run.status, 0u) << run.output;
    for (const char* line : {
             "key event 0x1F0B0 (not simulated), value 10010, from fixture_second_generation",
             "key event 0x1F001 (not simulated), value 100060, from fixture_first_generation",
             "key event 0x1F0A0 (not simulated), value 10010, from fixture_second_generation",
             "click at 5,5 reached no mouse area",
             "host fault: fixture_second_generation element at",
             "text written past its 8-byte buffer (8 times)",
             "wrote cli_panel.png, 330 x 250 pixels",
         })
        EXPECT_TRUE(Contains(run.output, line)) << line << "\n" << run.output;
    Png png = ReadPng("cli_panel.png");
    ASSERT_EQ(png.width, 330);
    // The icon of the second gauge shows image 1, yellow, at its place.
    const uint8_t* icon = png.at(160 + 7, 10 + 7);
    EXPECT_EQ(icon[0] + icon[1], 2 * 255);
    EXPECT_EQ(icon[2], 0);
}

// A gauge that faults and one that hangs, beside a real one: both are named
// with the call they failed in, the picture is still written, with their
// places crossed out, and the status says something went wrong.
TEST(Panelhost, StopsGaugesThatFaultOrHangAndStillDrawsThePanel) {
    WriteFile("cli_stopped.ini",
              "[panel]\nframes = 2\nbackground = 000000\n"
              "[gauges]\n"
              "modules/KAVORN_CHT.gau, 0, 0\n"
              "fixtures/faulty_service.gau, 140, 0\n"
              "fixtures/faulty_loop.gau, 140, 70\n");
    std::remove("cli_stopped.png");
    ToolRun run = Panelhost("cli_stopped.ini --hang-limit 1 -o cli_stopped.png");
    EXPECT_EQ(run.status, 1u) << run.output;
    for (const char* line : {
             "stopped: fixtures/faulty_service.gau: gauge \"faulty gauge\" stopped: ",
             " at faulty_service.gau+0x",
             " in the gauge callback, service 6",
             "stopped: fixtures/faulty_loop.gau: gauge \"faulty gauge\" stopped: did not return within 1 s from the "
             "gauge callback, service 6",
             "wrote cli_stopped.png, 260 x 138 pixels",
         })
        EXPECT_TRUE(Contains(run.output, line)) << line << "\n" << run.output;
    Png png = ReadPng("cli_stopped.png");
    ASSERT_EQ(png.width, 260);
    for (int y : {0, 70}) {
        const uint8_t* corner = png.at(140, y);
        EXPECT_EQ(corner[0] * 65536 + corner[1] * 256 + corner[2], 0xFF2828) << "the stopped gauge at y " << y;
    }

    run = Panelhost("cli_stopped.ini --hang-limit 0");
    EXPECT_EQ(run.status, 2u) << run.output;
    EXPECT_TRUE(Contains(run.output, "--hang-limit: time limit '0' is not a number of seconds above 0")) << run.output;
}

TEST(Panelhost, DrawsTheDefaultPanelOrNamesTheModulesNotYetBuilt) {
    const char* deliverables[] = {"NAVCOM1_ORNAK", "XPDR_ORNAK", "KAVORN_FUEL", "KAVORN_CHT", "LUNDAR_TRIM"};
    std::string absent;
    for (const char* name : deliverables)
        if (GetFileAttributesA(("modules/" + std::string(name) + ".gau").c_str()) == INVALID_FILE_ATTRIBUTES)
            absent += std::string(" ") + name;
    std::string layout = std::string(PANELS_DIR) + "/in_flight.ini";
    ToolRun run = Panelhost("\"" + layout + "\" -o cli_in_flight.png");
    if (absent.empty()) {
        ASSERT_EQ(run.status, 0u) << run.output;
        Png png = ReadPng("cli_in_flight.png");
        EXPECT_GT(png.width, 900);
        EXPECT_TRUE(run.output.find("host fault") == std::string::npos) << run.output;
    } else {
        EXPECT_EQ(run.status, 1u) << run.output;
        EXPECT_TRUE(Contains(run.output, "not built")) << run.output;
        for (const char* name : deliverables) {
            bool missing = absent.find(name) != std::string::npos;
            EXPECT_EQ(Contains(run.output, "module '" + std::string(name) + ".gau' not found"), missing) << run.output;
        }
    }
}

}  // namespace
