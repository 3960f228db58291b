// Where the running program lives: the build and the release put the
// modules folder and the sample panels beside it.
#pragma once

#include <string>

namespace host {

// The folder of the running program's file, without a trailing slash.
std::string ExecutableFolder();

}  // namespace host
