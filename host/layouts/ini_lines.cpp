#include "ini_lines.h"

#include <sstream>

#include "text_utilities.h"

namespace host {

Status ReadIniLines(const std::string& text, const std::string& name,
                    const std::function<Status(const std::string& line, int number)>& take) {
    // Notepad may save with a byte-order mark: UTF-8's is skipped (line ends,
    // CRLF or LF, are trimmed with the blanks); UTF-16 is not text we read.
    if (text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0)
        return Failure(name + ": saved as UTF-16; save it as UTF-8 or ANSI text");
    std::stringstream stream(text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text);
    std::string raw;
    for (int number = 1; std::getline(stream, raw); ++number) {
        std::string line = Trim(raw.substr(0, raw.find_first_of(";#")));
        if (line.empty()) continue;
        if (Status taken = take(line, number); !taken)
            return Failure(name + ":" + std::to_string(number) + ": " + taken.message());
    }
    return {};
}

}  // namespace host
