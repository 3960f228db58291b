// A batch file: panelhost runs, one a line, each written as the arguments of
// an ordinary panelhost command line, quoted as a POSIX shell quotes them.
#pragma once

#include <string>
#include <vector>

struct BatchLine {
    int number = 0;  // from 1
    std::vector<std::string> arguments;
    std::string unsplit;  // why the line does not split into arguments; "" when it does
};

// Splits a line into words as a shell does, with nothing expanded: blanks
// part words; '...' keeps every character as it is; "..." keeps all but a
// backslash before " or \, which takes that character; elsewhere a backslash
// takes the next character as it is. false and *why when a quote is not closed.
bool SplitArguments(const std::string& line, std::vector<std::string>* words, std::string* why);

// The runs of a batch file in order; blank lines and lines that start with #
// are left out. A UTF-8 byte-order mark and CRLF line ends are
// read as Notepad writes them. false and *error naming the file when it
// cannot be read.
bool ReadBatchFile(const std::string& path, std::vector<BatchLine>* lines, std::string* error);
