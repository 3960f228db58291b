// What gaugecheck hands a runner and what comes back: every field of a
// check's lines and of its settings survives the trip, and an answer a
// hostile module could have written (cut short, running on, counts that
// claim too much, another check's lines) is refused whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "check_wire.h"
#include "result_assertion.h"

namespace {

// Hands back the definition FindCheck holds for this name, so the lines LinesOf builds carry the
// same name and level that ReadCheckLines is later told to expect.
const host::CheckDefinition& Check(const char* name) {
    const host::CheckDefinition* check = host::FindCheck(name);
    EXPECT_NE(check, nullptr) << name;
    return *check;
}

// The lines of one check, every field set on one, none on another.
std::vector<host::CheckLine> LinesOf(const host::CheckDefinition& check) {
    // Every field has a value of its own, so a field dropped, or swapped with another of its type,
    // shows up in ExpectSameFinding. A field added to Finding needs a value here and a comparison
    // there.
    host::Finding full{.rule = "blocking call",
                       .call_kind = "element callback",
                       .routine = "update routine",
                       .system_routine = "Sleep",
                       .service = 6,
                       .element = 3,
                       .area = 2,
                       .frame = 700,
                       .module_offset = 0x1234,
                       .symbol = "MY_GAUGE.gau+0x1234 (Update+0x10, gauge.cpp:12)"};
    // Offset 0 is set outright, while the second line below leaves its finding at the defaults;
    // the trip has to bring each back as it was.
    host::Finding at_zero{.module_offset = 0};
    // The third text is built with its length, 5, because it holds a zero byte: made from the bare
    // literal it would end after "a", and the zero and the line end would go untested.
    return {
        {check.name, check.level, host::CheckLine::kFail, "called Sleep, which can block — in «élément» 3", full},
        {check.name, check.level, host::CheckLine::kNote, "", {}},
        {check.name, check.level, host::CheckLine::kNote, std::string("a\0b\r\n", 5), at_zero},
    };
}

// Compares field by field rather than as a whole, so a failure names the field that was lost.
void ExpectSameFinding(const host::Finding& a, const host::Finding& b) {
    EXPECT_EQ(a.rule, b.rule);
    EXPECT_EQ(a.call_kind, b.call_kind);
    EXPECT_EQ(a.routine, b.routine);
    EXPECT_EQ(a.system_routine, b.system_routine);
    EXPECT_EQ(a.service, b.service);
    EXPECT_EQ(a.element, b.element);
    EXPECT_EQ(a.area, b.area);
    EXPECT_EQ(a.frame, b.frame);
    EXPECT_EQ(a.module_offset, b.module_offset);
    EXPECT_EQ(a.symbol, b.symbol);
}

TEST(CheckWire, LinesComeBackWithEveryField) {
    const host::CheckDefinition& check = Check("real-time");
    std::vector<host::CheckLine> sent = LinesOf(check);
    host::Result<std::vector<host::CheckLine>> back = host::ReadCheckLines(host::WriteCheckLines(sent), check);
    ASSERT_TRUE(test::Ok(back));
    // Stops the test on a wrong count, since the loop indexes the answer by the size of what was
    // sent.
    ASSERT_EQ(back->size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*back)[i].name, sent[i].name);
        EXPECT_EQ((*back)[i].level, sent[i].level);
        EXPECT_EQ((*back)[i].result, sent[i].result);
        EXPECT_EQ((*back)[i].text, sent[i].text);
        ExpectSameFinding((*back)[i].finding, sent[i].finding);
    }
    // No lines at all is a valid answer: it reads back as an empty list, not as an error.
    host::Result<std::vector<host::CheckLine>> none = host::ReadCheckLines(host::WriteCheckLines({}), check);
    ASSERT_TRUE(test::Ok(none));
    EXPECT_TRUE(none->empty());
}

TEST(CheckWire, TheAssignmentComesBackWithTheRunsSettings) {
    // The seed lies above 2147483647, so it comes back wrong if it passes through a signed 32-bit
    // number. 0.25 is exact in binary, which lets the time limit be compared with plain equality.
    host::CheckAssignment sent{.check = "lifecycle",
                               .settings = {.module_path = "C:\\gauges\\ünïcode gauge.gau",
                                            .level = 10,
                                            .seed = 4000000000ull,
                                            .repeat = 7,
                                            .hang_seconds = 0.25,
                                            .files_prefix = "D:\\out\\check-ünïcode"},
                               .failed = {"machine-state", "real-time"}};
    host::Result<host::CheckAssignment> back = host::ReadAssignment(host::WriteAssignment(sent));
    ASSERT_TRUE(test::Ok(back));
    EXPECT_EQ(back->check, sent.check);
    EXPECT_EQ(back->settings.module_path, sent.settings.module_path);
    EXPECT_EQ(back->settings.level, 10);
    EXPECT_EQ(back->settings.seed, 4000000000ull);
    EXPECT_EQ(back->settings.repeat, 7);
    EXPECT_EQ(back->settings.hang_seconds, 0.25);
    EXPECT_EQ(back->settings.files_prefix, sent.settings.files_prefix);
    EXPECT_EQ(back->failed, sent.failed);
}

// Every message cut anywhere short of its end, or with a byte after it.
TEST(CheckWire, AMessageCutShortOrRunningOnIsRefused) {
    const host::CheckDefinition& check = Check("clicks");
    std::vector<uint8_t> lines = host::WriteCheckLines(LinesOf(check));
    std::vector<uint8_t> assignment = host::WriteAssignment({.check = "clicks", .failed = {"records"}});
    // Starts at length 0, the empty message, and ends one byte short of the whole, so the cut
    // falls inside every word and text as well as between them.
    for (size_t length = 0; length < lines.size(); ++length) {
        std::vector<uint8_t> cut(lines.begin(), lines.begin() + length);
        EXPECT_FALSE(host::ReadCheckLines(cut, check)) << "lines cut to " << length << " bytes";
    }
    for (size_t length = 0; length < assignment.size(); ++length) {
        std::vector<uint8_t> cut(assignment.begin(), assignment.begin() + length);
        EXPECT_FALSE(host::ReadAssignment(cut)) << "assignment cut to " << length << " bytes";
    }
    // A single zero byte after a message that is otherwise whole: the reader must account for the
    // message to its last byte, not stop once it has its lines.
    lines.push_back(0);
    EXPECT_FALSE(host::ReadCheckLines(lines, check));
    assignment.push_back(0);
    EXPECT_FALSE(host::ReadAssignment(assignment));
}

// A word of the message overwritten at a known place: the count of lines,
// a line's result, a text's length, the first word.
TEST(CheckWire, AnAnswerAHostileModuleCouldHaveWrittenIsRefused) {
    const host::CheckDefinition& check = Check("records");
    const std::vector<uint8_t> good = host::WriteCheckLines(LinesOf(check));
    const size_t first_line = 8;  // after the mark and the count
    // A line begins with its name's length (4 bytes), the name and the level (4 bytes). For a name
    // of 7 characters the result stands at 8 + 4 + 7 + 4 = 23 and the text's length at 27. A
    // change of the wire format has to be followed here, or the cases damage other words than they
    // say.
    const size_t first_result = first_line + 4 + std::strlen(check.name) + 4;
    // The text length 0xFFFFFFF0 tests the bounds check itself: added to a position such as 31 in
    // 32 bits it wraps round to 15, which looks as if it fits.
    const struct {
        const char* what;
        size_t at;
        uint32_t word;
    } cases[] = {
        {"not a check's lines", 0, 0x12345678},
        {"more lines than the message holds", 4, 0xFFFFFFFF},
        {"a result that is no result", first_result, 3},
        {"a name longer than the message", first_line, 0x7FFFFFFF},
        {"a text longer than the message", first_result + 4, 0xFFFFFFF0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so the refusal comes from that one word. The word may
        // stand at an odd offset, hence the memcpy below.
        std::vector<uint8_t> bad = good;
        std::memcpy(bad.data() + c.at, &c.word, sizeof c.word);
        host::Result<std::vector<host::CheckLine>> read = host::ReadCheckLines(bad, check);
        EXPECT_FALSE(read);
    }
    // The undamaged message is read as the answer to a different check: well-formed lines are
    // still refused when their name is not the one asked for.
    EXPECT_FALSE(host::ReadCheckLines(good, Check("clicks"))) << "another check's lines were taken";
    // Writing does not look the name up; it is the reader that refuses it, and its message has to
    // name the check.
    host::Result<host::CheckAssignment> unknown = host::ReadAssignment(host::WriteAssignment({.check = "nope"}));
    ASSERT_FALSE(unknown);
    EXPECT_NE(unknown.message().find("no check is named 'nope'"), std::string::npos) << unknown.message();
}

}  // namespace
