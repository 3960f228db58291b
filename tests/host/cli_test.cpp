// panelhost.exe run as a user runs it: what it draws and prints for good
// input, and a clear message with a non-zero status for every bad input.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "png_image.h"
#include "scratch_file.h"
#include "tool_run.h"

namespace {

using test::Png;
using test::ReadPng;
using test::ScratchFile;
using test::ToolRun;

// The output the tests search includes the standard error: warnings and progress lines are looked
// for in it just as the results are.
ToolRun Panelhost(const std::string& arguments) { return test::RunTool("panelhost", arguments); }

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Status 2 goes with arguments that are wrong in themselves, such as an unknown option or a value
// out of range, and status 1 with a file, module or layout that cannot be used or drawn. The same
// mistake can give either: a click on a gauge not on the panel ends with 1 from a layout and 2
// from -c.
TEST(Panelhost, BadInputGetsAClearMessageAndAFailingStatus) {
    ScratchFile bad_line("cli_bad_line", ".ini",
                         "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\nmodules/KAVORN_CHT.gau, 10\n");
    ScratchFile far_off("cli_far_off", ".ini", "[gauges]\nmodules/KAVORN_CHT.gau, 99999, 0\n");
    ScratchFile missing_module("cli_missing_module", ".ini",
                               "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\nNO_SUCH_GAUGE.gau, 150, 0\n");
    // Two bad gauges with a good one between them: loading has to go on past the first failure for
    // both lines, 2 and 4, to be named in one run.
    ScratchFile two_not_placed("cli_two_not_placed", ".ini",
                               "[gauges]\nNO_SUCH_GAUGE.gau, 0, 0\nmodules/KAVORN_CHT.gau, 0, 0\n"
                               "fixtures/not_a_gauge.dll, 150, 0\n");
    ScratchFile unknown_gauge_click("cli_unknown_gauge_click", ".ini",
                                    "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\n[clicks]\nXPDR_ORNAK: 1, 2\n");
    // The name ends in .gau but the contents are text, so the refusal must come from reading the
    // file, not from its extension.
    ScratchFile text_module("cli_text", ".gau", "not a module\n");
    // Every number within its own limits, but far too much to draw.
    ScratchFile huge_panel("cli_huge_panel", ".ini", "[gauges]\nmodules/KAVORN_CHT.gau, 4000, 4000, 4000, 4000\n");
    ScratchFile huge_gauge("cli_huge_gauge", ".ini",
                           "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\nmodules/KAVORN_CHT.gau, 0, 0, 8192, 2049\n");
    // Each gauge is 4096 x 4096, exactly the most allowed, and they lie on top of each other, so
    // the panel is no larger than one of them. Only their sum, 33554432 pixels, can be refused.
    ScratchFile stacked(
        "cli_stacked", ".ini",
        "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0, 4096, 4096\nmodules/KAVORN_CHT.gau, 0, 0, 4096, 4096\n");
    ScratchFile names_folder("cli_names_folder", ".ini", "[gauges]\nmodules, 0, 0\n");
    // The value holds an escape byte and a bell. A message that quotes a layout must print them as
    // \x1B and \x07, or a file could send commands to the user's terminal.
    ScratchFile control_bytes("cli_control_bytes", ".ini",
                              "[gauges]\nmodules/KAVORN_CHT.gau, 0, 0\n[variables]\n146 = 4\x1B[31mred\x07\n");
    // The end of the message for a panel that is too large. A panel repeats its left and top
    // margins at the right and bottom: the gauge 4000 pixels wide at x 4000 makes it 4000 + 4000 +
    // 4000 = 12000 wide, over the limit for a side as well as for the whole.
    const std::string limits = "at most 8192 pixels a side and 16777216 pixels in all (4096 x 4096)";
    // The parts of a message are looked for one by one, so what stands between them, such as the
    // folders searched, may differ from machine to machine.
    const struct {
        const char* what;
        std::string arguments;
        DWORD status;
        std::vector<std::string> message;
    } cases[] = {
        {"nothing to draw", "", 2, {"no module or layout file given", "--help"}},
        {"unknown option", "modules/KAVORN_CHT.gau --zoom 2", 2, {"unknown option '--zoom'"}},
        {"option without its value",
         "modules/KAVORN_CHT.gau --frames",
         2,
         {"option --frames needs a value: --frames N"}},
        {"bad frame count", "modules/KAVORN_CHT.gau -f lots", 2, {"-f: frame count 'lots' is not a whole number"}},
        {"frame count out of range",
         "modules/KAVORN_CHT.gau -f 2000000",
         2,
         {"-f: frame count 2000000 is outside 0..1000000"}},
        {"bad variable", "modules/KAVORN_CHT.gau -s 146=hot", 2, {"-s: value 'hot' of variable 146 is not a number"}},
        {"variable beyond a real",
         "modules/KAVORN_CHT.gau -s 146=1e400",
         2,
         {"-s: value 1e400 of variable 146 is outside the range of a real"}},
        {"bad click", "modules/KAVORN_CHT.gau -c 10", 2, {"-c: expected a click as [GAUGE:]X,Y[,KIND]"}},
        {"click out of range", "modules/KAVORN_CHT.gau -c 10,-9000", 2, {"-c: click y -9000 is outside -8192..8192"}},
        {"size out of range", "modules/KAVORN_CHT.gau --size 99999x10", 2, {"--size: width 99999 is outside 1..8192"}},
        {"two inputs", "modules/KAVORN_CHT.gau " + bad_line.path(), 2, {"one module or layout file at a time"}},
        {"missing module",
         "modules/NO_SUCH_GAUGE.gau",
         1,
         {"module 'modules/NO_SUCH_GAUGE.gau' not found (looked for ", "NO_SUCH_GAUGE.gau, ", "build it first"}},
        {"not a DLL", text_module.path(), 1, {text_module.path() + ": not a 32-bit Windows DLL"}},
        {"DLL that is no gauge", "fixtures/not_a_gauge.dll", 1, {"fixtures/not_a_gauge.dll: not a gauge module"}},
        {"malformed layout line", bad_line.path(), 1, {bad_line.path() + ":3: expected 'module file, x, y'"}},
        {"layout number out of range", far_off.path(), 1, {far_off.path() + ":2: x 99999 is outside -8192..8192"}},
        {"layout naming a module not built",
         missing_module.path(),
         1,
         {missing_module.path() + ":3: module 'NO_SUCH_GAUGE.gau' not found (looked for ", "build it first"}},
        {"every gauge not placed named, each on its line",
         two_not_placed.path(),
         1,
         {"panelhost: " + two_not_placed.path() + ":2: module 'NO_SUCH_GAUGE.gau' not found",
          "\npanelhost: " + two_not_placed.path() + ":4: fixtures/not_a_gauge.dll: not a gauge module"}},
        {"layout click naming a gauge not on the panel",
         unknown_gauge_click.path(),
         1,
         {unknown_gauge_click.path() + ": a click names gauge 'XPDR_ORNAK', which is not on the panel"}},
        {"click option naming a gauge not on the panel",
         "modules/KAVORN_CHT.gau -c NOPE:5,5",
         2,
         {"-c: gauge 'NOPE' is not on the panel"}},
        {"panel too large to draw",
         huge_panel.path(),
         1,
         {huge_panel.path() + ": the panel at 12000 x 12000 pixels is too large to draw: a picture is " + limits}},
        {"gauge too large to draw",
         huge_gauge.path(),
         1,
         {huge_gauge.path() + ":3: modules/KAVORN_CHT.gau: placed at 8192 x 2049 pixels, too large to draw: a gauge is "
                              "at most 16777216 pixels in all (4096 x 4096)"}},
        {"single module too large to draw",
         "modules/KAVORN_CHT.gau --size 4097x4097",
         1,
         {"modules/KAVORN_CHT.gau: placed at 4097 x 4097 pixels, too large to draw"}},
        {"gauges too many pixels together",
         stacked.path(),
         1,
         {stacked.path() + ": the gauges placed come to 33554432 pixels, too many to draw: the gauges together are at "
                           "most 16777216 pixels in all (4096 x 4096)"}},
        {"unwritable output",
         "modules/KAVORN_CHT.gau -o no_such_folder/out.png",
         1,
         {"no_such_folder/out.png: cannot be written"}},
        {"output naming a folder",
         "modules/KAVORN_CHT.gau -o fixtures",
         2,
         {"-o: 'fixtures' is a folder; -o takes the file to write, such as fixtures/panel.png"}},
        {"output naming a folder with a slash",
         "modules/KAVORN_CHT.gau -o no_such_folder/",
         2,
         {"-o: 'no_such_folder/' is a folder"}},
        {"output not a PNG",
         "modules/KAVORN_CHT.gau -o cht.jpg",
         2,
         {"-o: 'cht.jpg' does not end in .png: panelhost writes PNG files only"}},
        {"--size with a layout", missing_module.path() + " --size 10x10", 2, {"--size places a single module"}},
        {"a folder named as a module", "modules", 1, {"panelhost: modules: is a folder, not a gauge module file"}},
        {"a layout naming a folder",
         names_folder.path(),
         1,
         {names_folder.path() + ":2: modules: is a folder, not a gauge module file"}},
        {"a ramp with three dots",
         "modules/KAVORN_CHT.gau -s 146=200...500",
         2,
         {"-s: ramp '200...500' of variable 146 has more than two dots (write FIRST..LAST"}},
        {"control bytes of a layout shown escaped",
         control_bytes.path(),
         1,
         {control_bytes.path() + ":4: value '4\\x1B[31mred\\x07' of variable 146 is not a number"}},
        {"frames to a device",
         "modules/KAVORN_CHT.gau --frames-to /dev/null",
         1,
         {"/dev/null: the folder for the frames cannot be made: something that is not a folder (a file or a device) "
          "has that name"}},
        {"frames to a folder in one that does not exist",
         "modules/KAVORN_CHT.gau --frames-to no_such_folder/frames",
         1,
         {"no_such_folder/frames: the folder for the frames cannot be made: the folder it would be made in does not "
          "exist"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ToolRun run = Panelhost(c.arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& part : c.message) EXPECT_TRUE(Contains(run.output, part)) << part << "\n" << run.output;
        // The C++ runtime prints these words when an exception goes uncaught. An expected message
        // in the output does not excuse ending that way.
        EXPECT_FALSE(Contains(run.output, "terminate called")) << run.output;
        // Checked for every case, not just the one with control bytes in its layout.
        EXPECT_FALSE(Contains(run.output, "\x1B")) << "a control byte printed raw";
    }
}

// --frames-to says how far it is about once a second, on the standard error,
// and warns before it writes more than a thousand files. The slow gauge
// takes 300 ms a frame, so its seven frames take two seconds at least.
TEST(Panelhost, FramesToTellsItsProgressAndWarnsOfManyFrames) {
    // The first picture is drawn before the frames that -f counts, so -f 6 makes 7 files and -f
    // 1000 makes 1001. The last two cases stand on either side of the warning's threshold: 1000
    // files pass without it, 1001 do not.
    const struct {
        const char* what;
        std::string arguments;  // the frames folder follows
        int frames;
        bool progress, warned;
    } cases[] = {
        {"a run of two seconds or more", "fixtures/slow_service.gau -f 6", 7, true, false},
        {"quiet: no progress", "fixtures/slow_service.gau -f 6 -q", 7, false, false},
        {"a thousand frames", "modules/KAVORN_CHT.gau --size 2x2 -f 999 -q", 1000, false, false},
        {"one more: warned, quiet or not", "modules/KAVORN_CHT.gau --size 2x2 -f 1000 -q", 1001, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScratchFolder frames("cli_frames");
        ScratchFile picture("cli_frames_last", ".png");
        ToolRun run = Panelhost(c.arguments + " -o " + picture.path() + " --frames-to " + frames.path());
        EXPECT_EQ(run.status, 0u) << run.output;
        std::string total = " of " + std::to_string(c.frames) + " written to " + frames.path();
        // Comparing with the flag tests both ways: the progress must be there when expected and
        // absent under -q. The count is part of the text, so a wrong total fails too.
        EXPECT_EQ(Contains(run.output, "panelhost: frame ") && Contains(run.output, total), c.progress) << run.output;
        // The warning is expected with -q as well, since quiet leaves out progress but not
        // warnings.
        EXPECT_EQ(Contains(run.output, "panelhost: warning: --frames-to: " + std::to_string(c.frames) +
                                           " frames make as many PNG files in " + frames.path() + "; -f sets how many"),
                  c.warned)
            << run.output;
    }
}

// Every path a user gives, in any script: on the command line, in a UTF-8
// layout or batch file, and every file written.
TEST(Panelhost, TakesAndWritesPathsInAnyScript) {
    test::ScratchFolder folder("cli_模块_é");
    // Everything below is made inside this folder, so without it each later failure would only
    // repeat this one.
    ASSERT_TRUE(folder.made());
    const std::string module = folder.path() + "\\CHT_é.gau";
    // The paths are held as UTF-8 and have to be made wide for Windows: the narrow call would read
    // their bytes in the process's code page and look for another name. FALSE lets the copy
    // replace a file already there.
    ASSERT_TRUE(CopyFileW(L"modules\\KAVORN_CHT.gau", host::Wide(module).c_str(), FALSE)) << GetLastError();
    // The gauge is 138 pixels a side and stands at 10, 10, so with the same margin repeated at the
    // far sides the panel is 10 + 138 + 10 = 158 square, as its case below expects.
    ScratchFile layout("cli_面板", ".ini", "[gauges]\n" + module + ", 10, 10\n");
    const std::string picture = folder.path() + "\\图 é.png", printed = folder.path() + "\\输出.txt";
    // Batch lines are split at spaces and the picture's name has one in it, so the paths are
    // quoted.
    ScratchFile batch("cli_批_é", ".txt", "'" + module + "' -f 1 -o '" + picture + "'\n");
    test::ScratchFolder frames("cli_幀");
    auto exists = [](const std::string& path) {
        return GetFileAttributesW(host::Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    // The command line needs double quotes for the same space in the picture's name.
    auto quoted = [](const std::string& path) { return '"' + path + '"'; };
    // An empty text to look for is found in any output, which suits the --print-to case, where the
    // result goes to the file instead; that file is read after the loop. An empty file name means
    // the case writes nothing to look for.
    const struct {
        const char* what;
        std::string arguments;
        std::string said;     // in what was printed
        std::string written;  // a file there afterwards
    } cases[] = {
        {"a module named on the command line", quoted(module) + " -o " + quoted(picture),
         "wrote " + picture + ", 138 x 138 pixels", picture},
        {"a layout naming it", quoted(layout.path()) + " -o " + quoted(picture),
         "wrote " + picture + ", 158 x 158 pixels", picture},
        {"frames", quoted(module) + " -f 1 -o " + quoted(picture) + " --frames-to " + quoted(frames.path()),
         "wrote 2 frames to " + frames.path(), frames.path() + "\\frame-0002.png"},
        {"described", "--describe " + quoted(module) + " --json", "CHT_é.gau", ""},
        {"described from its records alone", "--describe " + quoted(module) + " --records-only --json", "CHT_é.gau",
         ""},
        {"printed to a file", quoted(module) + " -o " + quoted(picture) + " --print-to " + quoted(printed), "",
         printed},
        {"a batch naming them", "--batch " + quoted(batch.path()), "wrote " + picture + ", 138 x 138 pixels", picture},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the picture of the case before, which would otherwise pass for this one's.
        DeleteFileW(host::Wide(picture).c_str());
        ToolRun run = Panelhost(c.arguments);
        EXPECT_EQ(run.status, 0u) << run.output;
        EXPECT_TRUE(Contains(run.output, c.said)) << c.said << "\n" << run.output;
        if (!c.written.empty()) {
            EXPECT_TRUE(exists(c.written)) << c.written;
        }
    }
    // Opened through a wide path for the same reason as above, and in binary so that the UTF-8
    // bytes are compared exactly as they were written.
    std::ifstream text(std::filesystem::path(host::Wide(printed)), std::ios::binary);
    std::string contents((std::istreambuf_iterator<char>(text)), {});
    // Shows that the result line the --print-to case kept off the console is in the file, with the
    // picture's name unharmed.
    EXPECT_TRUE(Contains(contents, "wrote " + picture)) << contents;
}

TEST(Panelhost, DrawsAModuleWithTheGivenValuesToAPng) {
    ScratchFile picture("cli_cht", ".png");
    ToolRun run = Panelhost("modules/KAVORN_CHT.gau -s 146=500 --background ffffff -o " + picture.path());
    ASSERT_EQ(run.status, 0u) << run.output;
    EXPECT_TRUE(Contains(run.output, "wrote " + picture.path() + ", 138 x 138 pixels")) << run.output;
    Png png = ReadPng(picture.path());
    ASSERT_EQ(png.width, 138);
    ASSERT_EQ(png.height, 138);
    const uint8_t* corner = png.at(0, 0);
    // Three colour bytes add up to 765 only when each of them is 255, so one sum is enough to tell
    // white.
    EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255) << "the background shows in the transparent corner";
    // At 500 the needle lies along the 500 mark, up and right of the pivot.
    int red_right = 0, red_left = 0;
    // Counts strongly red pixels in a band across the middle of the dial. Columns 60 to 70, around
    // the pivot, count for neither side, as the needle covers them whichever way it points.
    for (int y = 40; y < 85; ++y)
        for (int x = 20; x < 120; ++x) {
            const uint8_t* p = png.at(x, y);
            if (p[0] > 200 && p[1] < 60 && p[2] < 60) {
                if (x > 70) ++red_right;
                if (x < 60) ++red_left;
            }
        }
    // A lower bound rather than an exact count, so small changes in how the needle's edges are
    // drawn do not matter. On the left, a single red pixel is enough to fail.
    EXPECT_GT(red_right, 50);
    EXPECT_EQ(red_left, 0);

    // Named without its folder, a module is also sought in modules beside panelhost.
    ScratchFile small("cli_cht_small", ".png");
    // 69 is half the natural 138, so this run covers scaling, the search by bare name, -q and a
    // transparent background at once.
    run = Panelhost("KAVORN_CHT.gau --size 69x69 --background transparent -q -o " + small.path());
    ASSERT_EQ(run.status, 0u) << run.output;
    EXPECT_EQ(run.output, "") << "quiet";
    png = ReadPng(small.path());
    EXPECT_EQ(png.width, 69);
    // The fourth byte of a pixel is its opacity, and 0 means nothing was painted there.
    EXPECT_EQ(png.at(0, 0)[3], 0) << "transparent background";
}

// A click without a gauge's name is placed on the panel; one with a name or number before the
// colon is placed within that gauge. Number 2 is the second gauge listed, so the right click goes
// to fixture_second_generation. A click without a kind is a left click.
TEST(Panelhost, RunsALayoutWithClicksAndPrintsKeyEventsAndFaults) {
    ScratchFile layout("cli_panel", ".ini",
                       "[panel]\nframes = 3\nbackground = 000000\n"
                       "[gauges]\n"
                       "modules/KAVORN_CHT.gau, 10, 10\n"
                       "fixtures/fixture_second_generation.gau, 160, 10\n"
                       "fixtures/fixture_first_generation.gau, 160, 80, 160, 160\n"
                       "[variables]\n0x7201 = 1\n"
                       "[clicks]\n200, 20\nfixture_first_generation: 100, 60, drag\n2: 10, 10, right\n");
    ScratchFile picture("cli_panel", ".png");
    // The click from -c is added to those of the layout. The panel's first gauge starts at 10, 10,
    // so 5, 5 lies in the margin and has to be reported as reaching nothing.
    ToolRun run = Panelhost(layout.path() + " -o " + picture.path() + " -c 5,5");
    ASSERT_EQ(run.status, 0u) << run.output;
    // The values are 1000 times x plus y, counted from the corner of the area hit: the drag at
    // 100, 60 gives 100060 and the right click at 10, 10 gives 10010. The drag's numbers are not
    // halved although its gauge is placed at twice its natural size.
    for (const char* line : {
             "key event 0x1F0B0 (not simulated), value 10010, from fixture_second_generation",
             "key event 0x1F001 (not simulated), value 100060, from fixture_first_generation",
             "key event 0x1F0A0 (not simulated), value 10010, from fixture_second_generation",
             "click at 5,5 reached no mouse area",
             "host fault: fixture_second_generation element at",
             "text written past its 8-byte buffer (8 times)",
         })
        EXPECT_TRUE(Contains(run.output, line)) << line << "\n" << run.output;
    // The gauge reaching furthest ends at 160 + 160 = 320 across and 80 + 160 = 240 down; the
    // margin of 10 makes 330 x 250.
    EXPECT_TRUE(Contains(run.output, "wrote " + picture.path() + ", 330 x 250 pixels")) << run.output;
    Png png = ReadPng(picture.path());
    ASSERT_EQ(png.width, 330);
    // The icon of the second gauge shows image 1, yellow, at its place.
    const uint8_t* icon = png.at(160 + 7, 10 + 7);
    // Red and green both full and blue at 0 make yellow. The layout sets variable 0x7201 to 1,
    // which selects this image, so the pixel also shows that the value reached the gauge.
    EXPECT_EQ(icon[0] + icon[1], 2 * 255);
    EXPECT_EQ(icon[2], 0);
}

// A gauge that faults and one that hangs, beside a real one: both are named
// with the call they failed in, the picture is still written, with their
// places crossed out, and the status says something went wrong.
TEST(Panelhost, StopsGaugesThatFaultOrHangAndStillDrawsThePanel) {
    ScratchFile layout("cli_stopped", ".ini",
                       "[panel]\nframes = 2\nbackground = 000000\n"
                       "[gauges]\n"
                       "modules/KAVORN_CHT.gau, 0, 0\n"
                       "fixtures/faulty_service.gau, 140, 0\n"
                       "fixtures/faulty_loop.gau, 140, 70\n");
    ScratchFile png_file("cli_stopped", ".png");
    // The looping gauge uses up its whole time limit before it is stopped, so the limit sets how
    // long this run takes at the least.
    ToolRun run = Panelhost(layout.path() + " --hang-limit 1 -o " + png_file.path());
    // The picture is written and the status is still 1: a caller that looks only at the status
    // learns that a gauge was stopped.
    EXPECT_EQ(run.status, 1u) << run.output;
    for (std::string line : {
             std::string("stopped: fixtures/faulty_service.gau: gauge \"faulty gauge\" stopped: "),
             std::string(" at faulty_service.gau+0x"),
             std::string(" in the gauge callback, service 6"),
             std::string("stopped: fixtures/faulty_loop.gau: gauge \"faulty gauge\" stopped: did not return within 1 s "
                         "from the gauge callback, service 6"),
             "wrote " + png_file.path() + ", 260 x 138 pixels",
         })
        EXPECT_TRUE(Contains(run.output, line)) << line << "\n" << run.output;
    Png png = ReadPng(png_file.path());
    ASSERT_EQ(png.width, 260);
    // The top left corners of the two stopped gauges, at 140, 0 and 140, 70. The three bytes are
    // packed into one number, red highest, so 0xFF2828 stands for 255, 40, 40, the colour of the
    // cross.
    for (int y : {0, 70}) {
        const uint8_t* corner = png.at(140, y);
        EXPECT_EQ(corner[0] * 65536 + corner[1] * 256 + corner[2], 0xFF2828) << "the stopped gauge at y " << y;
    }

    // A limit of 0 is refused as a bad argument, with status 2, before any gauge runs.
    run = Panelhost(layout.path() + " --hang-limit 0");
    EXPECT_EQ(run.status, 2u) << run.output;
    EXPECT_TRUE(Contains(run.output, "--hang-limit: time limit '0' is not a number of seconds above 0")) << run.output;
}

// A hang limit is taken in fractions of a second as given, on the command
// line and on a batch file's line alike.
TEST(Panelhost, TakesTheHangLimitInFractionsOfASecond) {
    ScratchFile alone("cli_hang", ".png"), batched("cli_hang", ".png");
    // The limit stands on the batch's line and not on the command line, since --batch takes no
    // other options.
    ScratchFile batch("cli_hang_limit", ".txt",
                      "fixtures/faulty_loop.gau -f 1 --hang-limit 2.5 -o " + batched.path() + "\n");
    // Both limits have a fraction that a whole-number reading would lose: 0.5 would become 0,
    // which is not allowed, and 2.5 would become 2. The message has to repeat the limit as it was
    // given.
    const struct {
        std::string arguments;
        const char* limit;
    } cases[] = {
        {"fixtures/faulty_loop.gau -f 1 --hang-limit 0.5 -o " + alone.path(), "0.5"},
        {"--batch " + batch.path(), "2.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        ToolRun run = Panelhost(c.arguments);
        // The same status is right for both cases, because a batch ends with the worst status of
        // its runs and this one has a single run.
        EXPECT_EQ(run.status, 1u) << run.output;
        const std::string said = std::string("did not return within ") + c.limit + " s from the gauge callback";
        EXPECT_TRUE(Contains(run.output, said)) << said << "\n" << run.output;
    }
}

// Passes on a tree where some modules are not built yet: it first notes which are absent, then
// expects either the whole panel or a message for each absent one.
TEST(Panelhost, DrawsTheDefaultPanelOrNamesTheModulesNotYetBuilt) {
    const char* deliverables[] = {"NAVCOM1_ORNAK", "XPDR_ORNAK", "KAVORN_FUEL", "KAVORN_CHT", "LUNDAR_TRIM"};
    // A list of names searched as plain text further down. That works because none of these names
    // is part of another; a new name has to keep to this.
    std::string absent;
    for (const char* name : deliverables)
        if (GetFileAttributesA(("modules/" + std::string(name) + ".gau").c_str()) == INVALID_FILE_ATTRIBUTES)
            absent += std::string(" ") + name;
    std::string layout = std::string(PANELS_DIR) + "/in_flight.ini";
    ScratchFile picture("cli_in_flight", ".png");
    // Quoted because the folder comes from the build and its path may hold spaces.
    ToolRun run = Panelhost("\"" + layout + "\" -o " + picture.path());
    if (absent.empty()) {
        ASSERT_EQ(run.status, 0u) << run.output;
        Png png = ReadPng(picture.path());
        EXPECT_GT(png.width, 900);
        EXPECT_TRUE(run.output.find("host fault") == std::string::npos) << run.output;
    } else {
        EXPECT_EQ(run.status, 1u) << run.output;
        EXPECT_TRUE(Contains(run.output, "build it first, or give --modules FOLDER")) << run.output;
        for (const char* name : deliverables) {
            bool missing = absent.find(name) != std::string::npos;
            // Compared with whether the module is absent, so a module that is built but reported
            // as not found fails the test too.
            EXPECT_EQ(Contains(run.output, "module '" + std::string(name) + ".gau' not found"), missing) << run.output;
        }
    }
}

}  // namespace

namespace {

// What the gauges did, in the order they did it: the mode knob clicks (a
// sound) around a code knob click (a key event).
TEST(Panelhost, PrintsKeyEventsAndSoundsInTheOrderTheyHappened) {
    ScratchFile picture("cli_order", ".png");
    // Three clicks, in the order given: the mode knob at 60, 50, the code knob at 181, 55, and the
    // mode knob again.
    ToolRun run = Panelhost("modules/XPDR_ORNAK.gau -c 60,50 -c 181,55 -c 60,50 -o " + picture.path());
    ASSERT_EQ(run.status, 0u) << run.output;
    size_t first_sound = run.output.find("sound \"");
    size_t key = run.output.find("key event 0x10073 transponder thousands up");
    // Starts one character past the first sound, so it cannot find the same one again. With no
    // first sound the start wraps round to 0 and the search finds nothing either; the checks below
    // report it.
    size_t second_sound = run.output.find("sound \"", first_sound + 1);
    ASSERT_NE(first_sound, std::string::npos) << run.output;
    ASSERT_NE(key, std::string::npos) << run.output;
    ASSERT_NE(second_sound, std::string::npos) << run.output;
    // A key event between two sounds is possible only if both kinds are kept in one sequence.
    // Printed kind by kind, the two sounds would stand together.
    EXPECT_LT(first_sound, key) << run.output;
    EXPECT_LT(key, second_sound) << run.output;
}

// -c ...,middle makes a middle click: the area that takes only those gets it.
TEST(Panelhost, MakesAMiddleClickAsked) {
    ScratchFile picture("cli_middle", ".png");
    // The area for middle clicks begins at 0, 30 on this gauge, so the click at 10, 40 is 10, 10
    // within it and the value is 10 * 1000 + 10 = 10010.
    ToolRun run = Panelhost("fixtures/fixture_limits.gau -c 10,40,middle -o " + picture.path());
    ASSERT_EQ(run.status, 0u) << run.output;
    EXPECT_TRUE(Contains(run.output, "key event 0x1F0D1 (not simulated), value 10010, from fixture_limits"))
        << run.output;
}

// Values no placed gauge reads, and reals given to BCD words, are warned of;
// the run still draws.
TEST(Panelhost, WarnsOfVariablesThatDoNotReachTheGauges) {
    // The frequency is given as a real in the layout while the code comes from -s, so the warning
    // about BCD words is tested from both places.
    ScratchFile layout("cli_radios", ".ini",
                       "[gauges]\nmodules/XPDR_ORNAK.gau, 0, 0\nmodules/NAVCOM1_ORNAK.gau, 0, 120\n"
                       "[variables]\n23 = 121.5\n");
    ScratchFile picture("cli_radios", ".png");
    // Variable 24 is given as a word, the right form, and must draw no warning. 146 belongs to a
    // gauge that is not on this panel. -q is given, so the warnings have to appear in spite of it.
    ToolRun run =
        Panelhost(layout.path() + " -s 38=7700 -s 24=word:0x1330 -s 146=400 -s 999=1 -q -o " + picture.path());
    EXPECT_EQ(run.status, 0u) << run.output;
    // The word suggested is made of the value's own digits: 121.5 loses its leading 1 and becomes
    // 0x2150, and the code 7700 becomes 0x7700.
    for (const char* warning : {
             "panelhost: warning: variable 23 (COM active, BCD) is a BCD word: the real 121.5 reads as the word 0x0; "
             "write word:0x2150",
             "panelhost: warning: variable 38 (transponder code, BCD) is a BCD word: the real 7700 reads as the word "
             "0x0; write word:0x7700",
             "panelhost: warning: variable 146 is read by no gauge on this panel: setting it to 400 changes nothing",
             "panelhost: warning: variable 999 is read by no gauge on this panel",
         })
        EXPECT_TRUE(Contains(run.output, warning)) << warning << "\n" << run.output;
    EXPECT_FALSE(Contains(run.output, "variable 24")) << run.output;
}

}  // namespace

namespace {

// A file's bytes; "" when there is none.
std::string Bytes(const std::string& path) {
    // Binary, so that two files compare equal only if their bytes do, line ends included.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Filled(std::string text, const std::string& mark, const std::string& value) {
    // The search goes on after the text just put in, not at its start, so a value that contains
    // the mark is not filled again without end.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
    return text;
}

// Runs drawn one after another in one process draw and print exactly what
// each draws and prints alone. The gauges keep state a run changes (the
// transponder's mode, the radio's power; both second generation, whose state
// lives in the module), and the as-loaded run after each shows it is gone.
TEST(PanelhostBatch, DrawsAndPrintsWhatSeparateRunsDoWithGaugesAfreshEachRun) {
    ScratchFile layout("cli_batch_panel", ".ini",
                       "[panel]\nframes = 3\n[gauges]\n"
                       "fixtures/fixture_second_generation.gau, 0, 0\n"
                       "fixtures/fixture_first_generation.gau, 0, 80, 160, 160\n"
                       "fixtures/faulty_service.gau, 170, 0\n"
                       "[clicks]\nfixture_first_generation: 100, 60, drag\n1: 10, 10, right\n");
    // Each run that clicks is followed by one of the same module without clicks; anything left
    // over from the first would show in the second. --describe draws nothing, so it gets no -o.
    // The missing module does get one, and its picture is empty both times.
    const struct {
        std::string arguments;
        bool draws;
    } runs[] = {
        {"modules/XPDR_ORNAK.gau -c 60,50 -c 181,55 -c 60,50", true},
        {"modules/XPDR_ORNAK.gau", true},
        {"modules/NAVCOM1_ORNAK.gau -s 23=word:0x1830 -c 66,117", true},
        {"modules/NAVCOM1_ORNAK.gau", true},
        {"modules/LUNDAR_TRIM.gau --size 32x112 --areas -s 319=0..8000", true},
        {"modules/KAVORN_CHT.gau\t-f\t2 \t--background\t203040", true},  // tabs part arguments as spaces do
        {layout.path() + " -c 5,5 --background transparent", true},
        {"--describe fixtures/fixture_second_generation.gau --json", false},
        {"modules/NO_SUCH_GAUGE.gau", true},
    };
    // A deque builds each file object in place and does not move it when more are added, so the
    // references taken in the loop stay good.
    std::deque<ScratchFile> pictures, texts;
    std::string lines;
    struct Alone {
        DWORD status;
        std::string picture, text;
    };
    std::vector<Alone> alone;
    for (const auto& r : runs) {
        const ScratchFile& picture = pictures.emplace_back("cli_batch", ".png");
        const ScratchFile& text = texts.emplace_back("cli_batch", ".txt");
        std::string line = r.arguments + (r.draws ? " -o " + picture.path() : "") + " --print-to " + text.path();
        ToolRun run = Panelhost(line);
        // Status, picture and text are kept in memory here because the files are deleted right
        // after, for the batch to write again under the same names.
        alone.push_back({run.status, Bytes(picture.path()), Bytes(text.path())});
        EXPECT_TRUE(run.output.empty()) << "all of it in the --print-to file: " << run.output;
        // The batch must make them anew.
        DeleteFileA(picture.path().c_str());
        DeleteFileA(text.path().c_str());
        // The batch gets the very line just run alone, one for each run, so run i stands on line i
        // + 1 of the file.
        lines += line + "\n";
    }
    ScratchFile batch("cli_batch", ".txt", lines);
    ToolRun run = Panelhost("--batch " + batch.path());

    DWORD worst = 0;
    for (size_t i = 0; i < alone.size(); ++i) {
        SCOPED_TRACE(runs[i].arguments);
        // Compared as a truth value, since a failed EXPECT_EQ would print both pictures' bytes.
        EXPECT_TRUE(Bytes(pictures[i].path()) == alone[i].picture) << "the pictures differ";
        EXPECT_EQ(Bytes(texts[i].path()), alone[i].text);
        std::string told = batch.path() + ":" + std::to_string(i + 1) + ": the run ended with status " +
                           std::to_string(alone[i].status);
        // A run that ended well must not be reported, so the line is expected exactly when the
        // status of the run alone was not 0.
        EXPECT_EQ(Contains(run.output, told), alone[i].status != 0) << run.output;
        worst = std::max(worst, alone[i].status);
    }
    // Makes sure the list does hold runs that fail; with none, the check of the batch's status
    // below would show nothing.
    EXPECT_EQ(worst, 1u) << "a missing module and a stopped gauge fail their runs";
    EXPECT_EQ(run.status, worst) << run.output;
    // Together with the two comparisons after it, this shows the clicks do change what is drawn.
    // Without that, the as-loaded runs would match even if the state had been carried over.
    EXPECT_FALSE(alone[1].picture.empty());
    EXPECT_TRUE(alone[0].picture != alone[1].picture) << "the clicks turn the mode knob";
    EXPECT_TRUE(alone[2].picture != alone[3].picture) << "the click switches the radio on";
}

// A batch whose lines are not all good runs none of them and names each bad
// one by file and line; a run that fails does not stop the others, and the
// batch ends with the highest status of its runs.
// An option on the command line replaces the layout's setting: --bus off
// over a layout whose bus is on draws what a layout with the bus off draws,
// the radio switched on but dark.
TEST(Panelhost, TheCommandLinesBusReplacesTheLayouts) {
    // The click switches the radio on, without which its face could be dark whatever the bus does.
    // Both layouts use this text, so they differ in the bus setting alone.
    const std::string gauges = "[gauges]\nmodules/NAVCOM1_ORNAK.gau, 0, 0\n[clicks]\n66, 117\n";
    ScratchFile bus_on("cli_bus_on", ".ini", "[panel]\nbus = on\n" + gauges);
    ScratchFile bus_off("cli_bus_off", ".ini", "[panel]\nbus = off\n" + gauges);
    ScratchFile on("cli_bus", ".png"), replaced("cli_bus", ".png"), off("cli_bus", ".png");
    for (const std::string& arguments :
         {bus_on.path() + " -o " + on.path(), bus_on.path() + " --bus off -o " + replaced.path(),
          bus_off.path() + " -o " + off.path()}) {
        ToolRun run = Panelhost(arguments);
        EXPECT_EQ(run.status, 0u) << arguments << "\n" << run.output;
    }
    // Two pictures that were never written would compare equal, so one has to be known to exist
    // first.
    ASSERT_FALSE(Bytes(off.path()).empty());
    EXPECT_TRUE(Bytes(replaced.path()) == Bytes(off.path())) << "--bus off did not replace the layout's bus";
    // The counterpart of the check before: if the bus made no difference to the picture, an
    // ignored --bus off would go unnoticed.
    EXPECT_FALSE(Bytes(on.path()) == Bytes(off.path())) << "the bus changes nothing on the radio's face";
}

TEST(PanelhostBatch, NamesBadLinesAndEndsWithTheWorstStatus) {
    // The picture at {png} tells whether the run that matters took place. With a bad line anywhere
    // in the batch it must be missing, even when its own line is good and comes first. Columns and
    // lines count from 1: in the case of the open quote, 22 characters of module name, a space, -o
    // and another space put the quote at column 27.
    const struct {
        const char* what;
        std::string command;  // {batch}: the batch file
        std::string lines;    // {png}: the picture checked; {other}: one that is not
        DWORD status;
        std::vector<std::string> message;
        bool drawn;
    } cases[] = {
        {"every good run",
         "--batch {batch}",
         "modules/KAVORN_CHT.gau -o {other}\nKAVORN_CHT.gau -q -o '{png}'\n",
         0,
         {},
         true},
        {"bad lines, each named; nothing runs",
         "--batch {batch}",
         "modules/KAVORN_CHT.gau -o {png}\nmodules/KAVORN_CHT.gau --zoom 2\n--describe\n",
         2,
         {"panelhost: {batch}:2: unknown option '--zoom' (panelhost --help lists the options)",
          "panelhost: {batch}:3: no module or layout file given"},
         false},
        {"comments and blank lines are lines too",
         "--batch {batch}",
         "# the first run\n\n  modules/KAVORN_CHT.gau -f lots -o {png}\n",
         2,
         {"{batch}:3: -f: frame count 'lots' is not a whole number"},
         false},
        {"a quote not closed",
         "--batch {batch}",
         "modules/KAVORN_CHT.gau -o '{png}\n",
         2,
         {"{batch}:1: the quote ' at column 27 is not closed"},
         false},
        {"--help",
         "--batch {batch}",
         "modules/KAVORN_CHT.gau -o {png}\n--help\n",
         2,
         {"{batch}:2: --help asks for the usage: a batch line is a run"},
         false},
        {"a batch in a batch",
         "--batch {batch}",
         "--batch {batch}\n",
         2,
         {"{batch}:1: --batch: a batch line cannot run another batch"},
         false},
        {"--batch with other options",
         "-q --batch {batch}",
         "modules/KAVORN_CHT.gau -o {png}\n",
         2,
         {"--batch takes no other option nor input"},
         false},
        {"no batch file", "--batch {batch}.missing", "", 1, {"{batch}.missing: cannot be read"}, false},
        {"a run that cannot do its job; the next still runs",
         "--batch {batch}",
         "modules/NO_SUCH_GAUGE.gau\nmodules/KAVORN_CHT.gau -o {png}\n",
         1,
         {"module 'modules/NO_SUCH_GAUGE.gau' not found", "{batch}:1: the run ended with status 1"},
         true},
        {"a run's bad click outranks a failed run",
         "--batch {batch}",
         "modules/NO_SUCH_GAUGE.gau\nmodules/KAVORN_CHT.gau -c NOPE:5,5 -o {other}\nKAVORN_CHT.gau -o {png}\n",
         2,
         {"-c: gauge 'NOPE' is not on the panel", "{batch}:2: the run ended with status 2"},
         true},
        // Its runner gone with it, a module stopped in one run starts afresh in the next.
        {"a module stopped in one run is loaded afresh in the next",
         "--batch {batch}",
         "fixtures/faulty_service.gau -o {other}\nfixtures/faulty_service.gau -o {png}\n",
         1,
         {"{batch}:1: the run ended with status 1", "{batch}:2: the run ended with status 1"},
         true},
        // In panelhost's own process a stopped module is never unloaded: a later run cannot have it afresh.
        {"--in-process: a module stopped in one run is not handed to the next",
         "--batch {batch}",
         "fixtures/faulty_service.gau --in-process -o {other}\nfixtures/faulty_service.gau --in-process -o {png}\n",
         1,
         {"{batch}:1: the run ended with status 1",
          "panelhost: fixtures/faulty_service.gau: loaded already: an earlier run of the batch stopped it",
          "{batch}:2: the run ended with status 1"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New files for each case, so a picture found at the end was drawn by this case's batch.
        ScratchFile picture("cli_batch_checked", ".png"), other("cli_batch_other", ".png");
        // The marks are filled in here because the scratch paths are known only once the files are
        // made. {batch} is not filled in these lines: the batch file's path does not exist yet.
        std::string lines = Filled(Filled(c.lines, "{png}", picture.path()), "{other}", other.path());
        ScratchFile batch("cli_batch_lines", ".txt", lines);
        ToolRun run = Panelhost(Filled(c.command, "{batch}", batch.path()));
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const std::string& part : c.message)
            EXPECT_TRUE(Contains(run.output, Filled(part, "{batch}", batch.path()))) << part << "\n" << run.output;
        // Tests both ways: a picture drawn in spite of a bad line fails as surely as one missing
        // after a good run.
        EXPECT_EQ(!Bytes(picture.path()).empty(), c.drawn) << run.output;
    }
}

}  // namespace
