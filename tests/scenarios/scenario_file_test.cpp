// A scenario's text read into steps, a bad line named by its line, and the
// differences between what a step showed and what was expected, in words.
#include <gtest/gtest.h>

#include "picture_difference.h"
#include "result_assertion.h"
#include "scenario.h"
#include "step_lines.h"

namespace {

// The input mixes settings with things that must not disturb them: a UTF-8 byte order mark, CRLF
// line ends, a comment, an empty line, and capitals in "AREA" and "STEP".
TEST(ScenarioFile, ReadsEveryKindOfLine) {
    host::Result<host::Scenario> read = host::ParseScenario(
        "\xEF\xBB\xBF# a comment\r\n"
        "[step warm]\r\n"
        "146 = 200..500 ; ramp\r\n"
        "38 = word:0x7700\r\n"
        "click = area 3\r\n"
        "click = AREA 12, drag\r\n"
        "click = 40, 112, right\r\n"
        "frames = 12\r\n"
        "bus = off\r\n"
        "\r\n"
        "[STEP as-loaded_2]\r\n",
        "dir/cht.scenario");
    ASSERT_TRUE(test::Ok(read));
    // The name is the path without its folder and extension, so "dir/cht.scenario" gives "cht".
    EXPECT_EQ(read->name, "cht");
    ASSERT_EQ(read->steps.size(), 2u);
    const host::ScenarioStep& warm = read->steps[0];
    EXPECT_EQ(warm.name, "warm");
    EXPECT_EQ(warm.line, 2);
    ASSERT_EQ(warm.variables.size(), 2u);
    EXPECT_EQ(warm.variables[0].token, 146u);
    // The range 200..500 ends its ramp at 500; the words after the ';' do not disturb the value.
    EXPECT_EQ(warm.variables[0].ramp_to, 500.0);
    EXPECT_TRUE(warm.variables[1].is_word);
    EXPECT_EQ(warm.variables[1].word, 0x7700u);
    ASSERT_EQ(warm.clicks.size(), 3u);
    EXPECT_EQ(warm.clicks[0].area, 3);
    EXPECT_EQ(warm.clicks[1].area, 12);
    // A click given by position carries area 0. The value is free for this because a file that
    // says "area 0" is refused, which the next test pins.
    EXPECT_EQ(warm.clicks[2].area, 0);
    EXPECT_EQ(warm.clicks[2].x, 40);
    EXPECT_EQ(warm.clicks[2].y, 112);
    // The first click names no kind and gets the default one, so the drag and the right click must
    // each differ from it.
    EXPECT_NE(warm.clicks[1].kind, warm.clicks[0].kind);
    EXPECT_NE(warm.clicks[2].kind, warm.clicks[0].kind);
    for (const host::ClickRequest& click : warm.clicks) EXPECT_EQ(click.gauge, "1");
    EXPECT_EQ(warm.frames, 12);
    EXPECT_EQ(warm.bus, false);
    const host::ScenarioStep& loaded = read->steps[1];
    EXPECT_EQ(loaded.name, "as-loaded_2");
    // Settings belong to their own step: the variables, clicks and frame count of "warm" must not
    // carry over into this one.
    EXPECT_TRUE(loaded.variables.empty() && loaded.clicks.empty());
    EXPECT_FALSE(loaded.frames || loaded.bus);
}

TEST(ScenarioFile, BadLineNamedWithWhatIsWrong) {
    struct Case {
        // As a char pointer, a text ends at its first zero byte. The UTF-16 case therefore reaches
        // the parser as three bytes, FF FE and '[', and these must be enough to refuse it.
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"146 = 200\n", "s.scenario:1: '146 = 200' stands before any [step NAME]"},
        {"[step a]\n[step b]\n[step A]\n", "s.scenario:3: step 'A' is named on line 1 already"},
        {"[step a b]\n", "s.scenario:1: step name 'a b' may hold only letters, digits, '-' and '_'"},
        {"[step]\n", "s.scenario:1: a step needs a name"},
        {"[stage a]\n", "s.scenario:1: '[stage a]' is not a step's header"},
        {"[step a]\nclick = area 2, twice\n", "s.scenario:2: click kind 'twice' is not left, right, middle or drag"},
        {"[step a]\nclick = area 0\n", "s.scenario:2:"},
        {"[step a]\nclick = XPDR_ORNAK: 3, 4\n", "s.scenario:2: click 'XPDR_ORNAK: 3, 4' names a gauge"},
        {"[step a]\nframes = 2\nframes = 3\n", "s.scenario:3: frames is set twice in this step"},
        {"[step a]\nbus = maybe\n", "s.scenario:2:"},
        {"[step a]\nspeed = 3\n", "s.scenario:2: unknown setting 'speed'"},
        {"[step a]\njust words\n", "s.scenario:2: expected 'click = ...'"},
        {"# nothing but a comment\n", "s.scenario: no step"},
        {"\xFF\xFE[\0s\0", "s.scenario: saved as UTF-16"},
    };
    for (const Case& c : cases) {
        host::Result<host::Scenario> read = host::ParseScenario(c.text, "s.scenario");
        ASSERT_FALSE(read) << c.text;
        // Searching backwards from position 0 can match only at the start, so each entry is a
        // prefix of the message. An entry ending in "s.scenario:2:" pins the line and leaves the
        // wording open.
        EXPECT_EQ(read.message().rfind(c.message, 0), 0u) << c.text << " gave: " << read.message();
    }
}

TEST(StepLines, DifferencesInWordsKindByKind) {
    const std::vector<std::string> expected = {
        "text of element 1: \"118.30\"",
        "text of element 2: \"121.75\"",
        "key event 0x10344 COM swap, value 0",
        "sound \"sound\\click.wav\", flags 0x20001",
    };
    struct Case {
        std::vector<std::string> got;
        std::string difference;  // "" for none
    };
    // Texts are matched by element number, key events and sounds by position within their own
    // kind. With the key event left out, the sound moves up to number 1, hence "1 here, 2
    // expected"; the text lines are not counted. Swapping two text lines leaves every element's
    // text equal, so only the closing message about order or form can report it.
    const Case cases[] = {
        {expected, ""},
        {{expected[0], "text of element 2: \"121.80\"", expected[2], expected[3]},
         "element 2 shows \"121.80\", expected \"121.75\""},
        {{expected[0], expected[2], expected[3]}, "element 2 shows no text, expected \"121.75\""},
        {{expected[0], expected[1], "text of element 5: \"7\"", expected[2], expected[3]},
         "element 5 shows \"7\", expected no text there"},
        {{expected[0], expected[1], expected[3]},
         "key events and sounds differ from number 1 on: 'sound \"sound\\click.wav\", flags 0x20001' where 'key "
         "event 0x10344 COM swap, value 0' was expected (1 here, 2 expected)"},
        {{expected[0], expected[1], expected[3], expected[2]},
         "key events and sounds differ from number 1 on: 'sound \"sound\\click.wav\", flags 0x20001' where 'key "
         "event 0x10344 COM swap, value 0' was expected (2 here, 2 expected)"},
        {{expected[0], expected[1], expected[2], expected[3], "click 1 (area 4, left) reached no mouse area"},
         "clicks that reached no mouse area differ from number 1 on: 'click 1 (area 4, left) reached no mouse area' "
         "where nothing was expected (1 here, 0 expected)"},
        {{expected[1], expected[0], expected[2], expected[3]},
         "the text differs from the expected one in the order or form of its lines"},
    };
    for (const Case& c : cases) EXPECT_EQ(host::StepLinesDifference(expected, c.got), c.difference);
}

TEST(StepLines, FileTextReadBackWhateverItsLineEnds) {
    std::vector<std::string> lines = {"text of element 1: \"4\"",
                                      "key event 0x10073 transponder thousands up, value 0"};
    EXPECT_EQ(host::StepLines(host::StepText(lines)), lines);
    // The same two lines with a CRLF between them and no line end after the last must read back
    // equal.
    EXPECT_EQ(host::StepLines("text of element 1: \"4\"\r\nkey event 0x10073 transponder thousands up, value 0"),
              lines);
    // An empty text gives no lines, not one empty line.
    EXPECT_TRUE(host::StepLines("").empty());
}

host::PngPicture Filled(int width, int height, uint32_t colour) {
    // Widening before the multiplication keeps the product out of int arithmetic.
    return {width, height, std::vector<uint32_t>(size_t(width) * height, colour)};
}

TEST(PictureDifference, CountsThePixelsAndTheirBox) {
    const uint32_t grey = host::Pack(90, 90, 90, 255), white = host::Pack(255, 255, 255, 255);
    host::PngPicture expected = Filled(20, 10, grey), got = expected;
    EXPECT_EQ(host::ComparePictures(expected, got).pixels, 0);
    EXPECT_EQ(host::DescribeDifference(host::ComparePictures(expected, got), expected, got), "");

    // Pixels lie row by row, at y * width + x, so these are (4,3), (15,7) and (2,5). The leftmost
    // lies in the middle row: a box taken from the first and last differing pixels would start at
    // x 4 instead of 2.
    got.pixels[3 * 20 + 4] = white;
    got.pixels[7 * 20 + 15] = white;
    got.pixels[5 * 20 + 2] = white;
    host::PictureDifference two = host::ComparePictures(expected, got);
    EXPECT_EQ(host::DescribeDifference(two, expected, got), "3 pixels differ, within x 2..15, y 3..7");
    host::Canvas shown = host::DifferencePicture(expected, got);
    // Three panels of 20 with two gaps of 4 make 68, and the panels start at x 0, 24 and 48.
    ASSERT_EQ(shown.width, 3 * 20 + 2 * 4);
    ASSERT_EQ(shown.height, 10);
    const uint32_t red = host::Pack(255, 0, 0, 255);
    // Pixel (4,3) falls at 48 + 4 = 52 in the third panel, which marks differences in red; its
    // right neighbour is equal in both pictures and must stay unmarked.
    EXPECT_EQ(shown.row(3)[2 * 24 + 4], red);
    EXPECT_NE(shown.row(3)[2 * 24 + 5], red);
    EXPECT_EQ(shown.row(3)[4], grey);        // the expected picture, as it is
    EXPECT_EQ(shown.row(3)[24 + 4], white);  // the one drawn

    // Pixels that only one picture has count as different whatever their colour: two extra columns
    // of 10 rows give 20, though the grey is the same.
    host::PngPicture wider = Filled(22, 10, grey);
    EXPECT_EQ(host::DescribeDifference(host::ComparePictures(expected, wider), expected, wider),
              "20 pixels differ, within x 20..21, y 0..9 (the picture is 22 x 10, expected 20 x 10)");
}

}  // namespace
