/*
 * Turns a step's lines into a file's text and back, and words what differs between an expected and
 * an actual list. Lines are sorted into kinds by how they start. Element texts are paired by
 * element, so their order does not count there, while the other kinds are compared as sequences up
 * to the first place they part. Throughout, an empty string means no difference, and the findings
 * are joined into one message.
 */
#include "step_lines.h"

#include <algorithm>
#include <sstream>

namespace host {

namespace {

// Must stay the same as the start AddTexts writes in step_run.cpp, or no text line is recognised.
constexpr char kTextStart[] = "text of element ";

// The kinds of line in the order a step's text holds them, each with the
// starts of its lines and its name in messages.
struct LineKind {
    // A line belongs when it begins with any one of these. Key events and sounds share a kind so
    // that their order among each other is compared too.
    std::vector<std::string> starts;
    const char* name;
};
const LineKind kSequences[] = {
    {{"key event ", "sound "}, "key events and sounds"},
    {{"click "}, "clicks that reached no mouse area"},
    {{"host fault: "}, "host faults"},
};

// With position 0, rfind can match only at the start and does not search the rest of the line.
bool Starts(const std::string& line, const std::string& start) { return line.rfind(start, 0) == 0; }

std::vector<std::string> OfKind(const std::vector<std::string>& lines, const std::vector<std::string>& starts) {
    std::vector<std::string> found;
    for (const std::string& line : lines)
        if (std::any_of(starts.begin(), starts.end(), [&](const std::string& s) { return Starts(line, s); }))
            found.push_back(line);
    return found;
}

// "4" and "\"118.30\"" of "text of element 4: \"118.30\"".
std::pair<std::string, std::string> ElementAndText(const std::string& line) {
    // sizeof counts the terminating zero, hence the - 1. The line must begin with kTextStart,
    // which OfKind has seen to.
    std::string rest = line.substr(sizeof kTextStart - 1);
    // The first ": " ends the element, so a later one stays part of the text.
    size_t colon = rest.find(": ");
    if (colon == std::string::npos) return {rest, ""};
    return {rest.substr(0, colon), rest.substr(colon + 2)};
}

// An empty part adds nothing, not even a separator, so callers need not test for a difference
// first.
void Join(std::string& into, const std::string& part) {
    if (!part.empty()) into += (into.empty() ? "" : "; ") + part;
}

std::string TextsDifference(const std::vector<std::string>& expected, const std::vector<std::string>& got) {
    std::string differences;
    std::vector<std::pair<std::string, std::string>> want, have;
    for (const std::string& line : OfKind(expected, {kTextStart})) want.push_back(ElementAndText(line));
    for (const std::string& line : OfKind(got, {kTextStart})) have.push_back(ElementAndText(line));
    for (const auto& [element, text] : want) {
        auto shown = std::find_if(have.begin(), have.end(), [&](const auto& h) { return h.first == element; });
        if (shown == have.end())
            Join(differences, "element " + element + " shows no text, expected " + text);
        else if (shown->second != text)
            Join(differences, "element " + element + " shows " + shown->second + ", expected " + text);
    }
    // The loop above goes by the expected elements; this one finds those that only the actual
    // lines have.
    for (const auto& [element, text] : have)
        if (std::none_of(want.begin(), want.end(), [&](const auto& w) { return w.first == element; }))
            Join(differences, "element " + element + " shows " + text + ", expected no text there");
    return differences;
}

std::string SequenceDifference(const LineKind& kind, const std::vector<std::string>& expected,
                               const std::vector<std::string>& got) {
    std::vector<std::string> want = OfKind(expected, kind.starts), have = OfKind(got, kind.starts);
    if (want == have) return {};
    // Stops at the end of the shorter list. With three lines wanted and only the first two there,
    // same is 2, and the message says "from number 3 on: nothing where" the third was expected.
    size_t same = std::mismatch(want.begin(), want.end(), have.begin(), have.end()).first - want.begin();
    auto at = [&](const std::vector<std::string>& lines) {
        return same < lines.size() ? "'" + lines[same] + "'" : std::string("nothing");
    };
    return std::string(kind.name) + " differ from number " + std::to_string(same + 1) + " on: " + at(have) + " where " +
           at(want) + " was expected (" + std::to_string(have.size()) + " here, " + std::to_string(want.size()) +
           " expected)";
}

}  // namespace

std::string StepText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::vector<std::string> StepLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // getline takes off only the line feed, so the carriage return of a CRLF file is still
        // there.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

std::string StepLinesDifference(const std::vector<std::string>& expected, const std::vector<std::string>& got) {
    if (expected == got) return {};
    std::string differences = TextsDifference(expected, got);
    for (const LineKind& kind : kSequences) Join(differences, SequenceDifference(kind, expected, got));
    // Lines of no known kind, or the same lines in another order.
    if (differences.empty()) differences = "the text differs from the expected one in the order or form of its lines";
    return differences;
}

}  // namespace host
