// Text inside the tools is UTF-8; Windows takes file names in any script
// only through its wide-character calls. This is where the two meet: paths
// are turned wide where they are handed to the system, and what the system
// hands back (the command line, a folder listing) is turned to UTF-8.
#pragma once

#include <string>
#include <vector>

namespace host {

// UTF-8 to UTF-16 and back; a byte that is not UTF-8 becomes U+FFFD.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);

// The program's arguments as typed, in UTF-8, the program's name first, read
// from the wide command line: what main's argv holds is in the ANSI code
// page, which cannot carry most scripts.
class Utf8Arguments {
public:
    Utf8Arguments();
    int argc() const { return int(pointers_.size()); }
    const char* const* argv() const { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<const char*> pointers_;
};

// What the tools print is UTF-8: a console shows it as such.
void PrintInUtf8();

}  // namespace host
