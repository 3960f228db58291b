// Every run of a batch starts its modules afresh, loaded anew. A module a run
// stopped stays loaded for good (it gets no calls, not even its unloading),
// so loading its file again in a later run would hand that run the stopped
// module, state and all.
#pragma once

#include <string>
#include <vector>

#include "result.h"

class FreshModules {
public:
    // Whether the module file can start afresh in this run: it is not loaded
    // yet, or this run loaded it. An Error says why not, naming the file.
    host::Status Check(const std::string& module_file);

private:
    std::vector<std::wstring> loaded_here_;  // full paths
};
