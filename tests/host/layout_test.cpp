// The panel layout file: a good one read in full, and every kind of bad line
// named with its file, line and what is wrong.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "file_system.h"
#include "gauge.h"
#include "layout_panel.h"
#include "layout_setup.h"
#include "loaded_module.h"
#include "panel.h"
#include "panel_layout.h"
#include "result_assertion.h"
#include "scratch_file.h"
#include "text_utilities.h"

namespace {

// Takes layout text through the host in stages: parsed into a PanelLayout or refused with a
// message, checked against the picture limits, and placed as gauges with an outcome for each. A
// test reads a parsed layout only after asserting that parsing succeeded. Refusals are often
// compared by how the message starts, so file name, line number and opening words are fixed while
// the rest of the wording may change. The LayoutPanel tests name modules by relative path, so they
// need the folders modules and fixtures under the working directory.
TEST(Layout, ReadsEverySection) {
    // Spacing around commas is uneven, one section name and one click kind carry capitals, and a
    // comment follows a value. The checks below hold only if the parser trims its fields, ignores
    // case in those two places and cuts the comment off before it reads 'off'.
    const char text[] =
        "; a panel\n"
        "[panel]\n"
        "frames = 12\n"
        "bus = off   ; comment after a value\n"
        "background = 1E2126\n"
        "size = 640x480\n"
        "\n"
        "[gauges]\n"
        "KAVORN_CHT.gau, 10, 20\n"
        "  sub/XPDR_ORNAK.gau ,5,-3, 221 , 57\n"
        "[variables]\n"
        "146 = 420.5\n"
        "0x26 = word:0x7700\n"
        "[Clicks]\n"
        "300, 40\n"
        "XPDR_ORNAK: 60, 50, right\n"
        "2: 1, 2, drag\n"
        "7, 8, Middle\n";
    host::Result<host::PanelLayout> parsed = host::ParseLayout(text, "test.ini");
    ASSERT_TRUE(test::Ok(parsed));
    const host::PanelLayout& layout = *parsed;
    EXPECT_EQ(layout.frames, 12);
    EXPECT_EQ(layout.bus, false);
    // RRGGBB is stored with red in the lowest byte and FF on top: 1E2126 becomes FF, 26, 21, 1E
    // from the top byte down.
    EXPECT_EQ(layout.background, 0xFF26211Eu);
    EXPECT_EQ(layout.size, (std::pair{640, 480}));
    ASSERT_EQ(layout.gauges.size(), 2u);
    EXPECT_EQ(layout.gauges[0].module, "KAVORN_CHT.gau");
    EXPECT_EQ(layout.gauges[0].x, 10);
    EXPECT_EQ(layout.gauges[0].y, 20);
    // A gauge line with only x and y leaves the width at 0, which asks for the module's natural
    // size. A written 0 is refused as outside 1..8192, so the two cannot be confused.
    EXPECT_EQ(layout.gauges[0].width, 0);
    // Lines count from 1, with comments, headers and blank lines included. WithGauges later finds
    // the line to rewrite by this number.
    EXPECT_EQ(layout.gauges[0].line, 9);
    EXPECT_EQ(layout.gauges[1].module, "sub/XPDR_ORNAK.gau");
    EXPECT_EQ(layout.gauges[1].y, -3);
    EXPECT_EQ(layout.gauges[1].width, 221);
    EXPECT_EQ(layout.gauges[1].height, 57);
    ASSERT_EQ(layout.variables.size(), 2u);
    EXPECT_FALSE(layout.variables[0].is_word);
    EXPECT_EQ(layout.variables[0].token, 146u);
    EXPECT_EQ(layout.variables[0].real, 420.5);
    EXPECT_TRUE(layout.variables[1].is_word);
    // Tokens may be written in hex: 0x26 is 38. The prefix 'word:' sends the value to the word
    // field; without it the value is read as a real.
    EXPECT_EQ(layout.variables[1].token, 38u);
    EXPECT_EQ(layout.variables[1].word, 0x7700u);
    ASSERT_EQ(layout.clicks.size(), 4u);
    // With no gauge before a colon the name stays empty, and with no kind given the click is a
    // left one.
    EXPECT_EQ(layout.clicks[0].gauge, "");
    EXPECT_EQ(layout.clicks[0].kind, kLeftClick);
    EXPECT_EQ(layout.clicks[1].gauge, "XPDR_ORNAK");
    EXPECT_EQ(layout.clicks[1].x, 60);
    EXPECT_EQ(layout.clicks[1].kind, kRightClick);
    // The gauge part of a click is kept as text even when it is a number; parsing does not turn it
    // into an index.
    EXPECT_EQ(layout.clicks[2].gauge, "2");
    EXPECT_EQ(layout.clicks[2].kind, kLeftDrag);
    EXPECT_EQ(layout.clicks[3].kind, kMiddleClick);
}

TEST(Layout, NamesTheFileLineAndFaultOfABadLine) {
    // The reported line is that of the bad line, as where a blank line and a comment push it to 4.
    // A text such as '146 = hot' also places no gauge, yet the bad line is what is told, so the
    // check for gauges has to come after the lines are read. Faults of the file as a whole name no
    // line. Well-formed numbers that are too large, such as 99999999999999999999 or 1e400, are
    // told as out of range and not as malformed.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[gauges]\nA.gau, 10\n",
         "p.ini:2: expected 'module file, x, y' or 'module file, x, y, width, height', found 2 fields"},
        {"[gauges]\nA.gau, 1, 2, 3\n", "p.ini:2: expected 'module file, x, y'"},
        {"[gauges]\n\n; note\nA.gau, 10, abc\n", "p.ini:4: y 'abc' is not a whole number of pixels"},
        {"[gauges]\nA.gau, 1.5, 2\n", "p.ini:2: x '1.5' is not a whole number"},
        {"[gauges]\nA.gau, 1, 2, 0, 5\n", "p.ini:2: width 0 is outside 1..8192"},
        {"[gauges]\nA.gau, 99999, 2\n", "p.ini:2: x 99999 is outside -8192..8192"},
        {"[gauges]\nA.gau, 1, -8193\n", "p.ini:2: y -8193 is outside -8192..8192"},
        {"[gauges]\nA.gau, 1, 2, 5, 99999999999999999999\n", "p.ini:2: height 99999999999999999999 is outside 1..8192"},
        {"[gauges]\nA.gau, 1, 2, 5, 8193\n", "p.ini:2: height 8193 is outside 1..8192"},
        {"[gauges]\n, 1, 2\n", "p.ini:2: the module file is missing"},
        {"[gaugez]\n", "p.ini:1: unknown section [gaugez]"},
        {"[gauges\n", "p.ini:1: section header '[gauges' has no closing ']'"},
        {"A.gau, 1, 2\n", "p.ini:1: 'A.gau, 1, 2' stands before any [section]"},
        {"[panel]\nframes = -1\n", "p.ini:2: frame count -1 is outside 0..1000000"},
        {"[panel]\nframes = 1000001\n", "p.ini:2: frame count 1000001 is outside 0..1000000"},
        {"[panel]\nframes = many\n", "p.ini:2: frame count 'many' is not a whole number"},
        {"[panel]\nsize = 640x9000\n", "p.ini:2: height 9000 is outside 1..8192"},
        {"[panel]\nzoom = 2\n", "p.ini:2: unknown setting 'zoom'"},
        {"[panel]\nframes 3\n", "p.ini:2: expected 'setting = value'"},
        {"[panel]\nbus = maybe\n", "p.ini:2: 'maybe' is neither on nor off"},
        {"[panel]\nbackground = 12345\n", "p.ini:2: background '12345' is not RRGGBB"},
        {"[panel]\nsize = 640\n", "p.ini:2: size '640' is not WIDTHxHEIGHT"},
        {"[variables]\n146 = hot\n", "p.ini:2: value 'hot' of variable 146 is not a number"},
        {"[variables]\n146\n", "p.ini:2: expected TOKEN=VALUE"},
        {"[variables]\nCHT = 3\n", "p.ini:2: variable token 'CHT' is not a positive whole number"},
        {"[variables]\n0 = 3\n", "p.ini:2: variable token 0 is outside 1..0x7FFFFFFF"},
        {"[variables]\n0x80000000 = 3\n", "p.ini:2: variable token 0x80000000 is outside 1..0x7FFFFFFF"},
        {"[variables]\n146 = 1e400\n", "p.ini:2: value 1e400 of variable 146 is outside the range of a real"},
        {"[variables]\n146 = -1e400\n", "p.ini:2: value -1e400 of variable 146 is outside the range of a real"},
        {"[variables]\n146 = 200...500\n", "p.ini:2: ramp '200...500' of variable 146 has more than two dots"},
        {"[variables]\n146 = 200....500\n", "p.ini:2: ramp '200....500' of variable 146 has more than two dots"},
        {"[variables]\n38 = word:0x1FFFFFFFF\n", "p.ini:2: word value 0x1FFFFFFFF is outside 0..0xFFFFFFFF"},
        {"[variables]\n38 = word:-1\n", "p.ini:2: word value -1 is outside 0..0xFFFFFFFF"},
        {"[variables]\n38 = word:0x77zz\n", "p.ini:2: word value '0x77zz' is not a 32-bit unsigned number"},
        {"[variables]\n38 = word:\n", "p.ini:2: word value '' is not a 32-bit unsigned number"},
        {"[clicks]\n10, 20, sideways\n", "p.ini:2: click kind 'sideways' is not left, right, middle or drag"},
        {"[clicks]\n10\n", "p.ini:2: expected a click as [GAUGE:]X,Y[,KIND]"},
        {"[clicks]\n: 10, 20\n", "p.ini:2: no gauge before ':'"},
        {"[panel]\nframes = 3\n", "p.ini: no gauge placed"},
        {"\xFF\xFE[", "p.ini: saved as UTF-16; save it as UTF-8 or ANSI text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The text goes in as a C string and ends at its first zero byte. The UTF-16 case is
        // therefore just the two mark bytes and a '[', and the mark alone must be enough to
        // recognise it.
        host::Result<host::PanelLayout> layout = host::ParseLayout(c.text, "p.ini");
        ASSERT_FALSE(layout);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // check and an expected message may stop early.
        EXPECT_EQ(layout.message().rfind(c.message, 0), 0u) << layout.message();
    }
}

// As Notepad saves: a UTF-8 byte-order mark and CRLF line ends, read as the
// plain file is.
TEST(Layout, ReadsAFileWithAByteOrderMarkAndCrlfLineEnds) {
    const std::string plain =
        "[panel]\nframes = 4 ; four\nsize = 300, 200\n[gauges]\nA.gau, 1, 2\n\nB.gau, 3, 4, 5, 6\n"
        "[variables]\n38 = word:0x7700\n[clicks]\nA: 1, 2, right\n";
    // Left in place, these three bytes would stand before the '[' of the first header, and the
    // line would no longer read as a section.
    std::string notepad = "\xEF\xBB\xBF";
    // A carriage return left at the end of a line would become part of its last field, such as the
    // 6 of a height or the click kind 'right'.
    for (char c : plain) notepad += c == '\n' ? std::string("\r\n") : std::string(1, c);
    test::ScratchFile file("layout_notepad", ".ini", notepad);
    host::Result<host::PanelLayout> from_file = host::ReadLayout(file.path());
    host::Result<host::PanelLayout> parsed = host::ParseLayout(plain, "plain.ini");
    ASSERT_TRUE(test::Ok(from_file));
    ASSERT_TRUE(test::Ok(parsed));
    const host::PanelLayout& read = *from_file;
    // ReadLayout records the path it read, and later messages about the gauges name the file by
    // it.
    EXPECT_EQ(read.path, file.path());
    EXPECT_EQ(read.frames, 4);
    EXPECT_EQ(read.size, parsed->size);
    ASSERT_EQ(read.gauges.size(), 2u);
    EXPECT_EQ(read.gauges[0].module, "A.gau");
    EXPECT_EQ(read.gauges[1].module, "B.gau");
    EXPECT_EQ(read.gauges[1].height, 6);
    // The blank line before B.gau counts too, and each CRLF pair must count as one line end to
    // arrive at 7.
    EXPECT_EQ(read.gauges[1].line, 7);
    ASSERT_EQ(read.variables.size(), 1u);
    EXPECT_EQ(read.variables[0].word, 0x7700u);
    ASSERT_EQ(read.clicks.size(), 1u);
    EXPECT_EQ(read.clicks[0].kind, kRightClick);
}

TEST(Layout, AFileThatCannotBeReadIsNamed) {
    // An unreadable file has to fail as such; taken for an empty layout it would be reported as
    // placing no gauge.
    host::Result<host::PanelLayout> layout = host::ReadLayout("no_such_panel.ini");
    ASSERT_FALSE(layout);
    EXPECT_EQ(layout.message().rfind("no_such_panel.ini: cannot be read", 0), 0u) << layout.message();
}

// A hang limit of an hour is the longest taken; anything above it is refused.
TEST(Layout, TakesTimeLimitsAboveZeroUpToAnHour) {
    // The range is open at 0 and closed at 3600: 0.001 is taken and 3600.001 refused. Text that is
    // no number gets the same message as a number out of range.
    const struct {
        const char* text;
        bool taken;
    } cases[] = {
        {"3600", true}, {"3600.001", false}, {"3601", false}, {"0.001", true},
        {"0", false},   {"-2", false},       {"soon", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        host::Result<double> seconds = host::ParseSeconds(c.text);
        // A wrong outcome has to end the test here, because the branches below read the value
        // after a success and the message after a failure.
        ASSERT_EQ(bool(seconds), c.taken) << (seconds ? "" : seconds.message());
        if (c.taken) {
            EXPECT_EQ(*seconds, std::stod(c.text));
        } else {
            EXPECT_EQ(seconds.message(),
                      std::string("time limit '") + c.text + "' is not a number of seconds above 0 and at most 3600");
        }
    }
}

// The picture is at most 8192 pixels a side and 4096 x 4096 in all, and so
// are the gauges, each alone and all together: the limits themselves are
// drawn, one pixel more is refused.
TEST(PictureLimits, HoldToThePixel) {
    host::Host host;
    host.pass_sounds_on = false;
    host::Panel panel(host);
    // Each gauge has 4096 x 2048 = 8388608 pixels, so the two together come to 16777216, exactly
    // 4096 x 4096. They lie on top of each other and still count twice: the total is a sum of
    // gauge areas, not of the ground they cover.
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("KAVORN_CHT"), 0, 0, 4096, 2048)));
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("KAVORN_CHT"), 0, 0, 4096, 2048)));
    // Each refused size breaks one limit alone: 8193 x 1 has few pixels but too long a side, while
    // 4096 x 4097 keeps its sides within 8192 and comes to 16781312 pixels. 8192 x 2048 meets both
    // limits exactly.
    const struct {
        const char* what;
        int width, height;
        bool drawn;
    } pictures[] = {
        {"the widest", 8192, 2048, true},   {"one column wider", 8193, 1, false},  {"the tallest", 2048, 8192, true},
        {"one row taller", 1, 8193, false}, {"the most pixels", 4096, 4096, true}, {"one row more", 4096, 4097, false},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.what);
        host::PanelLayout layout;
        // Set directly, because the parser refuses a side above 8192 and the 8193 cases would
        // never get as far as CheckPanelSize.
        layout.size = {p.width, p.height};
        host::Status fits = host::CheckPanelSize(panel, layout);
        EXPECT_EQ(fits.ok(), p.drawn) << (fits ? "" : fits.message());
    }

    // A picture of 100 x 100 is far below the limits, so only the gauges' total is at stake from
    // here on. This check has to run before the next gauge is placed, while the total is still
    // exactly at its limit.
    host::PanelLayout small;
    small.size = {100, 100};
    EXPECT_TRUE(test::Ok(host::CheckPanelSize(panel, small))) << "the gauges come to the most pixels";
    // One pixel more gives 16777217. Placing it succeeds, since the sum is judged by
    // CheckPanelSize and not by Place.
    ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("KAVORN_CHT"), 0, 0, 1, 1)));
    host::Status too_many = host::CheckPanelSize(panel, small);
    ASSERT_FALSE(too_many);
    EXPECT_NE(too_many.message().find("the gauges placed come to 16777217 pixels"), std::string::npos);

    // Place judges the new gauge alone: this one is accepted although the panel's total is already
    // over the limit.
    EXPECT_TRUE(test::Ok(panel.Place(test::ModulePath("KAVORN_CHT"), 0, 0, 4096, 4096)))
        << "a gauge of the most pixels";
    host::Status too_large = panel.Place(test::ModulePath("KAVORN_CHT"), 0, 0, 4096, 4097);
    ASSERT_FALSE(too_large);
    EXPECT_NE(too_large.message().find("placed at 4096 x 4097 pixels, too large to draw"), std::string::npos)
        << too_large.message();
}

// A gauge the picture does not hold whole is named with where it stands;
// one inside it is not.
TEST(Layout, GaugesOutsideThePictureAreNamed) {
    // With no size given, the picture follows the gauges. The natural size is 138 x 138, so at x
    // -20 the right edge falls at 118, which is the picture's width. At y -138 the bottom edge is
    // exactly 0, no row is left inside, and the gauge counts as wholly outside. In the 100 x 100
    // picture a gauge from 50 to 110 is partly outside, and one at y 100 starts on the first row
    // below.
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> warnings;
    } cases[] = {
        {"inside", "[gauges]\nX, 10, 10\nX, 200, 0, 50, 50\n", {}},
        {"at a negative x",
         "[gauges]\nX, -20, 10\n",
         {"p.ini: gauge 1, KAVORN_CHT, at -20, 10 (138 x 138) is partly outside the panel's 118 x 158 picture: the "
          "part outside is cut off"}},
        {"at a negative y, the other inside",
         "[gauges]\nX, 0, 0\nX, 150, -138\n",
         {"p.ini: gauge 2, KAVORN_CHT, at 150, -138 (138 x 138) is wholly outside the panel's 288 x 138 picture: "
          "nothing of it is drawn or can be clicked"}},
        {"beyond the layout's size",
         "[panel]\nsize = 100, 100\n[gauges]\nX, 0, 0, 60, 60\nX, 50, 0, 60, 60\nX, 0, 100\n",
         {"gauge 2, KAVORN_CHT, at 50, 0 (60 x 60) is partly outside the panel's 100 x 100 picture",
          "gauge 3, KAVORN_CHT, at 0, 100 (138 x 138) is wholly outside the panel's 100 x 100 picture"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host::Result<host::PanelLayout> parsed = host::ParseLayout(c.text, "p.ini");
        ASSERT_TRUE(test::Ok(parsed));
        host::PanelLayout& layout = *parsed;
        // PlacementWarnings gets only the panel and the layout, so the 'p.ini: ' its warnings
        // begin with has to come from here.
        layout.path = "p.ini";
        host::Host host;
        host.pass_sounds_on = false;
        host::Panel panel(host);
        // The X of the text is not looked up: the same module is placed for each line, which is
        // why the warnings say KAVORN_CHT. Placing in layout order keeps 'gauge 2' in a warning
        // the second gauge of the text.
        for (const host::GaugePlacement& g : layout.gauges)
            ASSERT_TRUE(test::Ok(panel.Place(test::ModulePath("KAVORN_CHT"), g.x, g.y, g.width, g.height)));
        std::vector<std::string> warnings = host::PlacementWarnings(panel, layout);
        // The loop indexes both lists, so their lengths must agree first. Warnings come in gauge
        // order, and a gauge inside the picture takes no place among them.
        ASSERT_EQ(warnings.size(), c.warnings.size()) << (warnings.empty() ? "" : warnings[0]);
        for (size_t i = 0; i < warnings.size(); ++i)
            EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
    }
}

// Every front end starts a layout's panel the one way: an outcome for each
// gauge, worded after where the layout names it; the gauges that load run,
// and one whose entry point fails is a stopped gauge the host reports.
TEST(LayoutPanel, TellsWhatBecameOfEachGaugeOfTheLayout) {
    test::ScratchFile file("layout_panel", ".ini",
                           "[gauges]\n"
                           "modules/KAVORN_CHT.gau, 0, 0\n"
                           "NO_SUCH_GAUGE.gau, 150, 0\n"
                           "fixtures/not_a_gauge.dll, 0, 150\n"
                           "modules, 150, 150\n"
                           "fixtures/faulty_entry.gau, 300, 0\n"
                           "KAVORN_CHT.gau, 300, 150\n");
    host::Result<host::PanelLayout> layout = host::ReadLayout(file.path());
    ASSERT_TRUE(test::Ok(layout));
    host::LayoutPanel panel(*layout);
    const std::string at = file.path() + ":";
    // A name is tried as written and then in the folder given, and the not-found message lists
    // both full paths in that order. module_file holds the path that was found: empty for the
    // missing module, but filled in for a file or folder that was found and would not load.
    const struct {
        host::GaugeOutcome::State state;
        std::string module_file;
        std::string message;  // how it starts
    } expected[] = {
        {host::GaugeOutcome::kPlaced, "modules/KAVORN_CHT.gau", ""},
        {host::GaugeOutcome::kNotFound, "",
         at + "3: module 'NO_SUCH_GAUGE.gau' not found (looked for " + host::FullPath("NO_SUCH_GAUGE.gau") + ", " +
             host::FullPath("modules\\NO_SUCH_GAUGE.gau") + ")"},
        {host::GaugeOutcome::kNotLoaded, "fixtures/not_a_gauge.dll",
         at + "4: fixtures/not_a_gauge.dll: not a gauge module"},
        {host::GaugeOutcome::kNotLoaded, "modules", at + "5: modules: is a folder, not a gauge module file"},
        {host::GaugeOutcome::kStopped, "fixtures/faulty_entry.gau", at + "6: fixtures/faulty_entry.gau: "},
        {host::GaugeOutcome::kPlaced, "modules\\KAVORN_CHT.gau", ""},
    };
    const std::vector<host::GaugeOutcome>& outcomes = panel.PlaceGauges("modules");
    ASSERT_EQ(outcomes.size(), std::size(expected));
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outcomes[i].state, expected[i].state) << outcomes[i].message;
        EXPECT_EQ(outcomes[i].module_file, expected[i].module_file);
        EXPECT_EQ(outcomes[i].message.rfind(expected[i].message, 0), 0u) << outcomes[i].message;
        // Any string starts with the empty string, so for a placed gauge the prefix check above
        // would accept any message. This line is what requires it to have none.
        EXPECT_EQ(outcomes[i].message.empty(), expected[i].message.empty()) << outcomes[i].message;
    }
    // Six outcomes but two gauges in the panel: the stopped one is left out of it and listed by
    // the host instead.
    EXPECT_EQ(panel.panel().size(), 2u) << "the two that run";
    ASSERT_EQ(panel.host().stopped().size(), 1u);
    EXPECT_NE(panel.host().stopped()[0].find("faulty_entry.gau"), std::string::npos) << panel.host().stopped()[0];
    EXPECT_TRUE(test::Ok(panel.CheckSize()));
}

// A front end that places its own way (a copy of the module, a module loaded
// afresh) has its refusal told as the gauge's outcome; a single module given
// instead of a layout is one gauge, at the size asked for.
TEST(LayoutPanel, TellsAFrontEndsOwnRefusalAndTakesASingleModule) {
    // A module file becomes a layout of one gauge whose width and height are the pair. The same
    // function reads a layout file, as the missing .ini at the end of this test shows.
    host::Result<host::PanelLayout> single = host::LayoutOfInput("modules/KAVORN_CHT.gau", std::pair{200, 100});
    ASSERT_TRUE(test::Ok(single));
    ASSERT_EQ(single->gauges.size(), 1u);
    EXPECT_EQ(single->path, "") << "no layout file to name";
    host::LayoutPanel panel(*single);
    int asked = 0;
    // The callback receives the module file already found and takes over the placing. Its message
    // becomes the outcome's unchanged, with no path or line in front because this layout has no
    // file.
    auto refuse = [&](const std::string& file, const host::GaugePlacement& g) -> host::Status {
        ++asked;
        // An ASSERT would not compile here: on failure it returns without a value, and this lambda
        // returns a Status.
        EXPECT_EQ(g.width, 200);
        return host::Failure(file + ": loaded already");
    };
    const std::vector<host::GaugeOutcome>& outcomes = panel.PlaceGauges("", refuse);
    EXPECT_EQ(asked, 1);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].state, host::GaugeOutcome::kNotLoaded);
    EXPECT_EQ(outcomes[0].message, "modules/KAVORN_CHT.gau: loaded already");
    // After a refusal the host must not place the gauge by its own means.
    EXPECT_EQ(panel.panel().size(), 0u);

    host::Result<host::PanelLayout> missing = host::LayoutOfInput("no_such_panel.ini");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.message().rfind("no_such_panel.ini: cannot be read", 0), 0u) << missing.message();
}

// What a layout or a module holds is printed with its control characters
// written out, so that none acts on the terminal; all else is kept.
TEST(Messages, ShowControlCharactersWrittenOut) {
    // A C1 control is two bytes in UTF-8 but is written as one code: C2 9B becomes \x9B. C2 A0
    // lies just past that range and is kept. A lone C2 at the end checks that a lead byte with
    // nothing after it is passed through. The C1 literal is split because the 2 of '2J' would
    // otherwise be read as a further hex digit of the escape.
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"plain text, 121.5", "plain text, 121.5"},
        {"red \x1B[31mhere", "red \\x1B[31mhere"},
        {"bell\x07, tab\t, line\r\n", "bell\\x07, tab\\x09, line\\x0D\\x0A"},
        {"delete\x7F", "delete\\x7F"},
        {"C1 escape \xC2\x9B"
         "2J",
         "C1 escape \\x9B2J"},
        {"CHT_\xC3\xA9 \xE6\xA8\xA1 \xC2\xA0", "CHT_\xC3\xA9 \xE6\xA8\xA1 \xC2\xA0"},
        {"last byte \xC2", "last byte \xC2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(host::Printable(c.text), c.shown);
    }
}

}  // namespace
