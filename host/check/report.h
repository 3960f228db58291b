// The log of a check run: one line per check, then the count; and the same
// for machines, as JSON with each finding's fields, and as JUnit XML, which
// CI servers read. Several modules' runs make one report.
#pragma once

#include <string>
#include <vector>

#include "checks.h"

namespace host {

// "PASS records: ..." / "FAIL machine-state: ..." / "NOTE records: ...".
std::string LogLine(const CheckLine& line);
// "N passed, M failed".
std::string Tally(const CheckRun& run);
// "3 modules: N passed, M failed (failed: A.gau, B.gau)".
std::string TotalTally(const std::vector<const CheckRun*>& runs);
bool AnyFailed(const CheckRun& run);
std::string ReportJson(const std::vector<const CheckRun*>& runs);
// One test suite per module, one test case per check it ran or left out
// for a stopped gauge; a failure's text is its message.
std::string JUnitXml(const std::vector<const CheckRun*>& runs);
// The checks a level runs, one a line, for --list.
std::string CheckList(int level);

}  // namespace host
