// Test programs live in folders of their own under the build folder and run
// in the build folder itself, where the runner program lies beside the
// tools: a panel a test makes with runners starts that one.
#include <windows.h>

#include <string>

#include "runner_pool.h"
#include "wide_text.h"

namespace {

const bool kRunnerFound = [] {
    wchar_t folder[MAX_PATH];
    DWORD length = GetCurrentDirectoryW(MAX_PATH, folder);
    if (length && length < MAX_PATH) host::RunnerPool::Shared().set_program(host::Utf8(folder) + "\\gaugerunner.exe");
    return true;
}();

}  // namespace
