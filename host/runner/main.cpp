// gaugerunner: runs one gauge module at a time for a host (panelhost,
// panelwindow, gaugecheck and the benchmark start it, beside them), so that
// nothing the module does reaches the host's process or another gauge's. It
// serves the module over the board its host started it with; started any
// other way, it has nothing to do. A windowed program: it never opens a
// console, and what a module prints goes to its host's output.
#include <cstdio>
#include <string>
#include <vector>

#include "child_link.h"
#include "runner_service.h"
#include "wide_text.h"

namespace {

constexpr int kNotStartedByAHost = 2;

}  // namespace

int main() {
    // What a module prints through this process's C runtime goes out as it
    // prints it, as it would from the tool's own process: a runner ended by
    // its host flushes nothing.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    host::Utf8Arguments utf8;
    std::vector<std::string> arguments(utf8.argv() + 1, utf8.argv() + utf8.argc());
    host::Result<host::ChildLink*> link = host::ChildLink::Join(arguments);
    if (!link || !*link || !arguments.empty()) return kNotStartedByAHost;
    return host::ServeHost(**link);
}
