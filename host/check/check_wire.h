// What gaugecheck hands a process of its own that runs one check, and what
// comes back: the check to run with the run's settings, then the check's
// lines. The lines come from a process the module ran in, so they are read
// as hostile: a message that runs out, claims too much, or holds another
// check's lines is refused whole.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "checks.h"
#include "result.h"

namespace host {

// One check of one module's run, as the process that runs it needs it.
struct CheckAssignment {
    std::string check;  // as Checks() names it
    CheckSettings settings;
    std::set<std::string> failed;  // the run's checks that have failed so far (RuleBroken)
};

std::vector<uint8_t> WriteAssignment(const CheckAssignment& assignment);
Result<CheckAssignment> ReadAssignment(const std::vector<uint8_t>& message);

std::vector<uint8_t> WriteCheckLines(const std::vector<CheckLine>& lines);
// The lines of `check`: an Error saying why when the message is not that.
Result<std::vector<CheckLine>> ReadCheckLines(const std::vector<uint8_t>& message, const CheckDefinition& check);

}  // namespace host
