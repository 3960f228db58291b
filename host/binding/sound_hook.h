// The host hears every click a module plays: the module's PlaySoundA import
// is redirected to the host, which logs the call and passes it on.
#pragma once

#include <windows.h>

namespace host {

// Redirects the module's PlaySoundA import, if it has one.
void HookPlaySound(HMODULE module);

}  // namespace host
