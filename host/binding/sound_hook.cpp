#include "sound_hook.h"

#include "host.h"

namespace host {

namespace {

using PlaySoundFn = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);

PlaySoundFn SystemPlaySound() {
    // Looked up on the first sound passed on, then kept; the library is never released, so the
    // pointer stays valid.
    static PlaySoundFn system = reinterpret_cast<PlaySoundFn>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(L"winmm.dll"), "PlaySoundA")));
    return system;
}

}  // namespace

BOOL WINAPI HostPlaySoundA(LPCSTR sound, HMODULE module_handle, DWORD flags) {
    // The logs are the guard thread's alone: a thread of the module's own
    // plays its sound unlogged.
    if (!Host::Current().OwnThread()) {
        PlaySoundFn system = SystemPlaySound();
        return Host::Current().pass_sounds_on && system ? system(sound, module_handle, flags) : TRUE;
    }
    ServiceScope call;
    Host& host = call.host();
    // The caller is found from the return address: every module shares this hook.
    void* caller = __builtin_return_address(0);
    host.sounds().push_back({sound ? sound : "", uint32_t(reinterpret_cast<uintptr_t>(module_handle)), flags,
                             host.NameOf(caller), host.NextSequence()});
    if (!host.pass_sounds_on) return TRUE;
    PlaySoundFn system = SystemPlaySound();
    return system ? system(sound, module_handle, flags) : FALSE;
}

}  // namespace host
