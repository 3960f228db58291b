// The log of a check run: one line per check, then the count; and the same
// for machines, as JSON.
#pragma once

#include <string>

#include "checks.h"

namespace host {

// "PASS records: ..." / "FAIL machine-state: ..." / "NOTE records: ...".
std::string LogLine(const CheckLine& line);
// "N passed, M failed".
std::string Tally(const CheckRun& run);
std::string ReportJson(const CheckRun& run);
// The checks a level runs, one a line, for --list.
std::string CheckList(int level);

}  // namespace host
