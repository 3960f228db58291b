// The host hears every click a module plays: the module's PlaySoundA import
// is bound to this (import_stand_ins.h), which logs the call and passes it on.
#pragma once

#include <windows.h>

namespace host {

BOOL WINAPI HostPlaySoundA(LPCSTR sound, HMODULE module_handle, DWORD flags);

}  // namespace host
