// A batch: the runs a batch file lists, made one after another in this one
// process, so that many pictures cost one start of the program.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "result.h"

// Makes one run and gives the status it would end the program with.
using BatchRun = std::function<int()>;
// Reads a line's arguments as a command line: the run they ask for, or
// nullptr once what is wrong is said on the standard error.
using ReadLine = std::function<BatchRun(const std::vector<std::string>& arguments)>;

// One line of the batch: where it stands, "FILE:LINE: ", and its run, or
// nullptr when the line is wrong.
struct BatchEntry {
    std::string place;
    BatchRun run;
};

// Reads every line of the batch file into its run; what is wrong with a
// line is said on the standard error after the tool's name, the file and
// the line. An Error names the file when it cannot be read.
host::Result<std::vector<BatchEntry>> ReadBatch(const std::string& path, const ReadLine& read_line,
                                                const std::string& tool);
