#include "sound_hook.h"

#include <cstring>

#include "host.h"

namespace host {

namespace {

using PlaySoundFn = BOOL(WINAPI*)(LPCSTR, HMODULE, DWORD);

PlaySoundFn SystemPlaySound() {
    static PlaySoundFn system = reinterpret_cast<PlaySoundFn>(
        reinterpret_cast<void*>(GetProcAddress(LoadLibraryA("winmm.dll"), "PlaySoundA")));
    return system;
}

BOOL WINAPI HostPlaySoundA(LPCSTR sound, HMODULE module_handle, DWORD flags) {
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

}  // namespace

void HookPlaySound(HMODULE module) {
    auto* base = reinterpret_cast<uint8_t*>(module);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return;
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        if (_stricmp(reinterpret_cast<char*>(base + imp->Name), "winmm.dll") != 0) continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + (imp->OriginalFirstThunk ? imp->OriginalFirstThunk
                                                                                          : imp->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            auto* by_name = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<char*>(by_name->Name), "PlaySoundA") != 0) continue;
            DWORD old;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            slots->u1.Function = reinterpret_cast<uintptr_t>(&HostPlaySoundA);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
        }
    }
}

}  // namespace host
