// The process's standard output and error sent into one file for a while, so
// that what one run of a batch prints is kept apart from the others' and
// told in the order it was printed.
#pragma once

#include <functional>
#include <string>

#include "result.h"

class OutputToFile {
public:
    OutputToFile() = default;
    ~OutputToFile();  // both back where they were
    OutputToFile(const OutputToFile&) = delete;
    OutputToFile& operator=(const OutputToFile&) = delete;

    // Sends both into the file, made anew. An Error names the file when it
    // cannot be written; the output then stays where it was.
    host::Status Open(const std::string& path);

private:
    int saved_output_ = -1;
    int saved_error_ = -1;
};

// What `print` writes on the standard output and error, taken from them.
std::string Captured(const std::function<void()>& print);
