// Writing a layout back after its gauges were edited by hand: every line the
// edit did not touch stays byte for byte, a changed gauge line changes only
// in its numbers, and reading the text back gives the edited gauges.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "layout_writer.h"
#include "panel_layout.h"
#include "result_assertion.h"

namespace {

using Gauges = std::vector<host::GaugePlacement>;

// The layout every case but the line-end ones starts from: comments, a blank
// line, odd spacing (a module column padded), a sized gauge and a comment
// aligned in a column.
const char kLayout[] =
    "; my panel\n"
    "[panel]\n"
    "size = 600, 300\n"
    "\n"
    "[gauges]   ; module, x, y\n"
    "KAVORN_CHT.gau, 20, 20          ; engine\n"
    "  ; the trim, half size\n"
    "LUNDAR_TRIM.gau,180,+20,32,112\n"
    "XPDR_ORNAK.gau,    300, 20\n"
    "[clicks]\n"
    "2: 16, 20\n";

// One edit of a layout: the text is parsed, edit changes the parsed gauges in place, and expected
// is the whole text WithGauges must return for them. A gauge is tied to its line by the number
// ParseLayout gave it. An edit therefore moves a gauge by setting its fields, removes it by
// erasing it from the list, and adds one by appending a gauge with no line set.
struct WriterCase {
    const char* what;
    std::string text;
    std::function<void(Gauges&)> edit;
    std::string expected;
};

class LayoutWriter : public testing::TestWithParam<WriterCase> {};

// The exact comparison catches any change to a line the edit left alone; parsing the result again
// shows that the new text also means what was edited.
TEST_P(LayoutWriter, KeepsWhatWasNotEditedAndReadsBackAsEdited) {
    const WriterCase& c = GetParam();
    host::Result<host::PanelLayout> read = host::ParseLayout(c.text, "case.ini");
    ASSERT_TRUE(test::Ok(read));
    // A copy, so that read still holds the layout from before the edit for the last comparisons.
    // The copied line numbers are what WithGauges works from.
    Gauges edited = read->gauges;
    c.edit(edited);
    host::Result<std::string> written = host::WithGauges(c.text, edited);
    ASSERT_TRUE(test::Ok(written));
    EXPECT_EQ(*written, c.expected);

    host::Result<host::PanelLayout> back = host::ParseLayout(*written, "written.ini");
    ASSERT_TRUE(test::Ok(back));
    // The loop indexes both lists, so the counts must agree first. Line numbers are not compared,
    // since removing or adding a gauge shifts them.
    ASSERT_EQ(back->gauges.size(), edited.size());
    for (size_t i = 0; i < edited.size(); ++i) {
        SCOPED_TRACE("gauge " + std::to_string(i + 1));
        EXPECT_EQ(back->gauges[i].module, edited[i].module);
        EXPECT_EQ(back->gauges[i].x, edited[i].x);
        EXPECT_EQ(back->gauges[i].y, edited[i].y);
        EXPECT_EQ(back->gauges[i].width, edited[i].width);
        EXPECT_EQ(back->gauges[i].height, edited[i].height);
    }
    EXPECT_EQ(back->clicks.size(), read->clicks.size());
    EXPECT_EQ(back->size, read->size);
}

// kLayout with its lines from `from` replaced by `lines`, as a case expects it.
std::string Replaced(const std::string& from, const std::string& lines) {
    // Replaces the first place where the text occurs. It must match kLayout exactly, spaces
    // included: if it is not found, replace throws std::out_of_range.
    std::string text = kLayout;
    return text.replace(text.find(from), from.size(), lines);
}

// Tests are named by index, since the descriptions hold spaces and punctuation that a test name
// may not have; inserting a case renames those after it. Numbers are rewritten one by one: when x
// goes from 180 to 181, the '+20' beside it keeps its sign. Setting width and height to 0 removes
// both from the line.
INSTANTIATE_TEST_SUITE_P(
    Edits, LayoutWriter,
    testing::Values(WriterCase{"nothing changed", kLayout, [](Gauges&) {}, kLayout},
                    WriterCase{"moved: the comment keeps its column", kLayout,
                               [](Gauges& g) {
                                   // 1204 is two characters longer than 20 and 8 is one shorter,
                                   // so the line grows by one and gives up one of the ten spaces
                                   // before the comment.
                                   g[0].x = 1204;
                                   g[0].y = 8;
                               },
                               Replaced("KAVORN_CHT.gau, 20, 20          ;", "KAVORN_CHT.gau, 1204, 8         ;")},
                    WriterCase{"a number left alone stays as written", kLayout, [](Gauges& g) { g[1].x = 181; },
                               Replaced("LUNDAR_TRIM.gau,180,+20,32,112", "LUNDAR_TRIM.gau,181,+20,32,112")},
                    WriterCase{"scaled from its natural size: a size added in the line's style", kLayout,
                               [](Gauges& g) {
                                   // The size is joined with ', ' as between x and y, not with the
                                   // wide gap after the module name.
                                   g[2].width = 69;
                                   g[2].height = 70;
                               },
                               Replaced("XPDR_ORNAK.gau,    300, 20", "XPDR_ORNAK.gau,    300, 20, 69, 70")},
                    WriterCase{"back to its natural size: the size dropped", kLayout,
                               [](Gauges& g) { g[1].width = g[1].height = 0; },
                               Replaced("LUNDAR_TRIM.gau,180,+20,32,112", "LUNDAR_TRIM.gau,180,+20")},
                    WriterCase{"a gauge removed: its line alone goes", kLayout,
                               [](Gauges& g) { g.erase(g.begin() + 1); },
                               Replaced("LUNDAR_TRIM.gau,180,+20,32,112\n", "")},
                    WriterCase{"gauges added after the last gauge line", kLayout,
                               [](Gauges& g) {
                                   // Neither gauge has a line, so both go below the last gauge
                                   // line in list order, ahead of [clicks]. The second has a size
                                   // and gets all four numbers.
                                   g.push_back({.module = "NAVCOM1_ORNAK.gau", .x = 10, .y = 200});
                                   g.push_back(
                                       {.module = "KAVORN_FUEL.gau", .x = -5, .y = 210, .width = 50, .height = 60});
                               },
                               Replaced("XPDR_ORNAK.gau,    300, 20\n",
                                        "XPDR_ORNAK.gau,    300, 20\n"
                                        "NAVCOM1_ORNAK.gau, 10, 200\n"
                                        "KAVORN_FUEL.gau, -5, 210, 50, 60\n")},
                    WriterCase{"the last gauge removed and one added: the new line takes its place", kLayout,
                               [](Gauges& g) {
                                   // The removed line was the last gauge line, yet the new one
                                   // must still land in [gauges] and not after [clicks].
                                   g.pop_back();
                                   g.push_back({.module = "NEW.gau", .x = 1, .y = 2});
                               },
                               Replaced("XPDR_ORNAK.gau,    300, 20\n", "NEW.gau, 1, 2\n")},
                    WriterCase{"Notepad's byte-order mark and CRLF, no line end at the end",
                               "\xEF\xBB\xBF[gauges]\r\nA.gau, 1, 2\t# first\r\nB.gau,3,4",
                               [](Gauges& g) {
                                   // The number grows by a digit, but the single tab before the
                                   // comment stays, so the comment is still set apart.
                                   g[0].y = 22;
                                   g[1].x = 30;
                                   // B.gau ends the text with no line end, so it must be given one
                                   // before this line can follow. The new line copies the bare
                                   // commas of B.gau and ends in CRLF like the rest.
                                   g.push_back({.module = "C.gau", .x = 5, .y = 6});
                               },
                               "\xEF\xBB\xBF[gauges]\r\nA.gau, 1, 22\t# first\r\nB.gau,30,4\r\nC.gau,5,6\r\n"}),
    [](const testing::TestParamInfo<WriterCase>& info) { return "case" + std::to_string(info.index); });

TEST(LayoutWriterRefuses, LinesThatPlaceNoGaugeOrTwoGauges) {
    Gauges gauges = host::ParseLayout(kLayout, "case.ini")->gauges;
    Gauges on_a_comment = gauges;
    on_a_comment[0].line = 7;
    EXPECT_EQ(host::WithGauges(kLayout, on_a_comment).message(), "line 7 of the layout places no gauge");
    Gauges twice = gauges;
    twice[1].line = twice[0].line;
    EXPECT_EQ(host::WithGauges(kLayout, twice).message(), "line 6 of the layout is given to two gauges");
}

}  // namespace
