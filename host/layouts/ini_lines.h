// The lines of a file written the way a layout is, as every reader of such
// files takes them: UTF-8 text (a byte-order mark left out, UTF-16 refused),
// CRLF or LF line ends, ';' or '#' starting a comment to the end of the line,
// blanks around a line and blank lines left out.
#pragma once

#include <functional>
#include <string>

#include "result.h"

namespace host {

// Hands `take` each line that holds something, trimmed, with its number from
// 1. The first Error `take` gives ends the reading, as "NAME:LINE: what is
// wrong"; `name` stands for the file in messages.
Status ReadIniLines(const std::string& text, const std::string& name,
                    const std::function<Status(const std::string& line, int number)>& take);

}  // namespace host
