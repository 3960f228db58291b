// What the host binds in place of some of a module's imports: PlaySoundA,
// so that the host hears every click, and every call that would end the
// host's process or the thread a gauge call runs on, so that a gauge cannot
// take the panel down with it. GetProcAddress is one of them: a routine a
// module finds by name while it runs is bound as its import would be.
#pragma once

#include <windows.h>

namespace host {

// Sees every routine a module is bound to by name, when it is loaded and
// when it asks GetProcAddress, and may give the module a routine of its own
// that ends in the bound one: gaugecheck watches a module's system calls so.
class ImportObserver {
public:
    virtual ~ImportObserver() = default;
    // What the module gets for `name` in place of `bound` (the exporting
    // DLL's routine, or the host's stand-in). `caller` is where in the module
    // GetProcAddress was called from, null for the import table.
    virtual const void* Bind(const char* name, const void* bound, const void* caller) = 0;
};

// From now on every module bound, and every GetProcAddress a module makes,
// is shown to `observer`; null for none. One at a time.
void SetImportObserver(ImportObserver* observer);

// What a module gets for an import of that name that `exporting` gives:
// the host's stand-in, or the DLL's own routine, as the observer sees it.
const void* BindImport(const char* name, const void* exporting);

// From now on the unhandled-exception filter a module sets is kept apart,
// and the host's `own` stays in place: a process of the host's own that runs
// a module ends itself, with the host told why, on a fault nothing handled,
// and no crash debugger starts. Modules see their own filter as ever.
void KeepHostExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER own);

// SetUnhandledExceptionFilter as the modules see it: the host's own filter
// stays where KeepHostExceptionFilter put it.
LPTOP_LEVEL_EXCEPTION_FILTER SetModulesExceptionFilter(LPTOP_LEVEL_EXCEPTION_FILTER filter);

// The host's stand-in for an import of that name, or nullptr for the
// exporting DLL's own. Names alone are matched: these are the names of the
// system's and the C runtime's functions, whichever DLL a module takes them
// from (msvcrt.dll, ucrtbase.dll, an api-ms-win-crt set, kernel32.dll...).
const void* ImportStandIn(const char* name);

}  // namespace host
