// A step's expected text (docs/scenario-format.md) as a file holds it, and
// what differs between two of them, in words an author can act on.
#pragma once

#include <string>
#include <vector>

namespace host {

// The lines, each ended by a line feed.
std::string StepText(const std::vector<std::string>& lines);
// The lines of a file's text; CRLF line ends (a checkout on Windows) are
// taken as LF, and a last line without its end as a line.
std::vector<std::string> StepLines(const std::string& text);

// "" when the lines agree; else what differs, kind by kind: each text by
// its element ("element 4 shows "118.35", expected "118.30""), and for the
// key events and sounds, the missed clicks and the host's faults, the first
// place where the two part.
std::string StepLinesDifference(const std::vector<std::string>& expected, const std::vector<std::string>& got);

}  // namespace host
