#include "import_stand_ins.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "host.h"
#include "sound_hook.h"

namespace host {

namespace {

// A module's call that would end the process or the guard's thread ends the
// gauge's call instead (RefuseModuleCall), and the gauge is stopped.

// A text of the module's, for the report, at most this long.
constexpr size_t kLongestQuoted = 200;

std::string Quoted(const char* text) {
    if (!text) return "(none)";
    return std::string(text, strnlen(text, kLongestQuoted));
}

std::string Quoted(const wchar_t* text) {
    if (!text) return "(none)";
    std::wstring wide(text, wcsnlen(text, kLongestQuoted));
    char narrow[kLongestQuoted * 4 + 1] = "";
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), int(wide.size()), narrow, sizeof narrow - 1, nullptr, nullptr);
    return narrow;
}

void __cdecl Exit(int status) {
    RefuseModuleCall("called exit(" + std::to_string(status) + ")", __builtin_return_address(0));
}

void __cdecl QuickExit(int status) {
    RefuseModuleCall("called quick_exit(" + std::to_string(status) + ")", __builtin_return_address(0));
}

void __cdecl UnderscoreExit(int status) {
    RefuseModuleCall("called _exit(" + std::to_string(status) + ")", __builtin_return_address(0));
}

void __cdecl Abort() { RefuseModuleCall("called abort", __builtin_return_address(0)); }

void __cdecl Assert(const char* message, const char* file, unsigned line) {
    RefuseModuleCall(
        "failed an assertion, '" + Quoted(message) + "' (" + Quoted(file) + ", line " + std::to_string(line) + ")",
        __builtin_return_address(0));
}

void __cdecl WideAssert(const wchar_t* message, const wchar_t* file, unsigned line) {
    RefuseModuleCall(
        "failed an assertion, '" + Quoted(message) + "' (" + Quoted(file) + ", line " + std::to_string(line) + ")",
        __builtin_return_address(0));
}

void WINAPI EndProcess(UINT status) {
    RefuseModuleCall("called ExitProcess(" + std::to_string(status) + ")", __builtin_return_address(0));
}

// The id of a handle's process. A handle opened to terminate alone may not
// query its process, so a duplicate that may is asked; 0 if neither can.
DWORD ProcessIdOf(HANDLE process) {
    if (DWORD id = GetProcessId(process)) return id;
    HANDLE query = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), process, GetCurrentProcess(), &query, PROCESS_QUERY_LIMITED_INFORMATION,
                         FALSE, 0))
        return 0;
    DWORD id = GetProcessId(query);
    CloseHandle(query);
    return id;
}

// Another process may be ended; the host's own may not, through the
// pseudo-handle or any real handle to it.
BOOL WINAPI EndAProcess(HANDLE process, UINT status) {
    if (process != GetCurrentProcess() && ProcessIdOf(process) != GetCurrentProcessId())
        return TerminateProcess(process, status);
    RefuseModuleCall("called TerminateProcess on the host's process", __builtin_return_address(0));
}

void WINAPI EndThread(DWORD status) {
    void* caller = __builtin_return_address(0);
    if (!Host::Current().guard().OnGuardThread()) ExitThread(status);
    RefuseModuleCall("called ExitThread(" + std::to_string(status) + ")", caller);
}

ImportObserver* observer = nullptr;

// While the host keeps its own filter in place: the one the modules set.
bool keeping_own_filter = false;
LPTOP_LEVEL_EXCEPTION_FILTER modules_filter = nullptr;

LPTOP_LEVEL_EXCEPTION_FILTER WINAPI SetFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    return SetModulesExceptionFilter(filter);
}

// Found by name, a routine is bound as an import of that name; by ordinal,
// as the DLL gives it.
FARPROC WINAPI FindRoutine(HMODULE dll, LPCSTR name) {
    const void* caller = __builtin_return_address(0);
    FARPROC found = GetProcAddress(dll, name);
    if (!found || IS_INTRESOURCE(name)) return found;
    const void* bound = ImportStandIn(name);
    if (!bound) bound = reinterpret_cast<const void*>(found);
    if (observer) bound = observer->Bind(name, bound, caller);
    return reinterpret_cast<FARPROC>(const_cast<void*>(bound));
}

struct StandIn {
    const char* name;
    const void* function;
};

const StandIn kStandIns[] = {
    {"PlaySoundA", reinterpret_cast<const void*>(&HostPlaySoundA)},
    {"exit", reinterpret_cast<const void*>(&Exit)},
    {"_exit", reinterpret_cast<const void*>(&UnderscoreExit)},
    {"_Exit", reinterpret_cast<const void*>(&UnderscoreExit)},
    {"quick_exit", reinterpret_cast<const void*>(&QuickExit)},
    {"abort", reinterpret_cast<const void*>(&Abort)},
    {"_assert", reinterpret_cast<const void*>(&Assert)},
    {"_wassert", reinterpret_cast<const void*>(&WideAssert)},
    {"ExitProcess", reinterpret_cast<const void*>(&EndProcess)},
    {"TerminateProcess", reinterpret_cast<const void*>(&EndAProcess)},
    {"ExitThread", reinterpret_cast<const void*>(&EndThread)},
    {"GetProcAddress", reinterpret_cast<const void*>(&FindRoutine)},
    {"SetUnhandledExceptionFilter", reinterpret_cast<const void*>(&SetFilter)},
};

}  // namespace

const void* ImportStandIn(const char* name) {
    for (const StandIn& s : kStandIns)
        if (std::strcmp(s.name, name) == 0) return s.function;
    return nullptr;
}

void SetImportObserver(ImportObserver* watching) { observer = watching; }

void KeepHostExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER own) {
    modules_filter = SetUnhandledExceptionFilter(own);
    keeping_own_filter = true;
}

LPTOP_LEVEL_EXCEPTION_FILTER SetModulesExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter) {
    if (!keeping_own_filter) return SetUnhandledExceptionFilter(filter);
    LPTOP_LEVEL_EXCEPTION_FILTER previous = modules_filter;
    modules_filter = filter;
    return previous;
}

const void* BindImport(const char* name, const void* exporting) {
    const void* bound = ImportStandIn(name);
    if (!bound) bound = exporting;
    return observer && bound ? observer->Bind(name, bound, nullptr) : bound;
}

}  // namespace host
