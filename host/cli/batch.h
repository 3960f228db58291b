// A batch: the runs a batch file lists, made one after another in this one
// process, so that many pictures cost one start of the program.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Makes one run and gives its status.
using BatchRun = std::function<int()>;
// Reads a line's arguments as a command line: the run they ask for, or
// nullptr once what is wrong is said on the standard error.
using ReadLine = std::function<BatchRun(const std::vector<std::string>& arguments)>;

// Reads every line first: each that is wrong is named with the file and
// line, and nothing runs (status 2). Then makes the runs in order; each that
// does not succeed is named with its line and status. The status is the
// highest of the runs' (0 when every run succeeded), or 1 when the file
// cannot be read.
int RunBatch(const std::string& path, const ReadLine& read_line, const std::string& tool);
