// A batch file: panelhost runs, one a line, each written as the arguments of
// an ordinary panelhost command line, quoted as a POSIX shell quotes them.
#pragma once

#include <string>
#include <vector>

#include "result.h"

struct BatchLine {
    int number = 0;  // from 1
    // Or why the line does not split into arguments.
    host::Result<std::vector<std::string>> arguments;
};

// Splits a line into words as a shell does, with nothing expanded: blanks
// part words; '...' keeps every character as it is; "..." keeps all but a
// backslash before " or \, which takes that character; elsewhere a backslash
// takes the next character as it is. An Error when a quote is not closed.
host::Result<std::vector<std::string>> SplitArguments(const std::string& line);

// The runs of a batch file in order; blank lines and lines that start with #
// are left out. A UTF-8 byte-order mark and CRLF line ends are read as
// Notepad writes them. An Error names the file when it cannot be read.
host::Result<std::vector<BatchLine>> ReadBatchFile(const std::string& path);
