// What the host binds in place of some of a module's imports: PlaySoundA,
// so that the host hears every click, and every call that would end the
// host's process or the thread a gauge call runs on, so that a gauge cannot
// take the panel down with it.
#pragma once

namespace host {

// The host's stand-in for an import of that name, or nullptr for the
// exporting DLL's own. Names alone are matched: these are the names of the
// system's and the C runtime's functions, whichever DLL a module takes them
// from (msvcrt.dll, ucrtbase.dll, an api-ms-win-crt set, kernel32.dll...).
const void* ImportStandIn(const char* name);

}  // namespace host
