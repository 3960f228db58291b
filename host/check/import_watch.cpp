#include "import_watch.h"

#include <cstring>
#include <new>

namespace host {

namespace {

const char* const kBlockingRoutines[] = {
    "Sleep",
    "SleepEx",
    "WaitForSingleObject",
    "WaitForSingleObjectEx",
    "WaitForMultipleObjects",
    "WaitForMultipleObjectsEx",
    "SignalObjectAndWait",
    "MsgWaitForMultipleObjects",
    "MsgWaitForMultipleObjectsEx",
    "CreateFileA",
    "CreateFileW",
    "ReadFile",
    "WriteFile",
    "FlushFileBuffers",
    "DeleteFileA",
    "DeleteFileW",
    "GetFileAttributesA",
    "GetFileAttributesW",
    "FindFirstFileA",
    "FindFirstFileW",
    "GetPrivateProfileStringA",
    "GetPrivateProfileIntA",
    "WritePrivateProfileStringA",
    "RegOpenKeyA",
    "RegOpenKeyW",
    "RegOpenKeyExA",
    "RegOpenKeyExW",
    "RegCreateKeyExA",
    "RegCreateKeyExW",
    "RegQueryValueExA",
    "RegQueryValueExW",
    "RegSetValueExA",
    "RegSetValueExW",
    "RegGetValueA",
    "RegGetValueW",
    "MessageBoxA",
    "MessageBoxW",
    "MessageBoxExA",
    "MessageBoxExW",
    "DialogBoxParamA",
    "DialogBoxParamW",
    "fopen",
    "_wfopen",
    "fread",
    "fwrite",
    "_open",
    "_read",
    "_write",
    "system",
};

}  // namespace

bool Blocks(const char* routine) {
    for (const char* name : kBlockingRoutines)
        if (std::strcmp(name, routine) == 0) return true;
    return false;
}

// lock inc dword [count]; jmp dword [routine]: counts, then goes on as if
// the module had called the routine itself, arguments and return untouched.
#pragma pack(push, 1)
struct ImportWatch::Stub {
    uint8_t lock_inc[3] = {0xF0, 0xFF, 0x05};
    volatile LONG* count_address;
    uint8_t jmp[2] = {0xFF, 0x25};
    void** routine_address;
    void* routine;
    volatile LONG count;
};
#pragma pack(pop)

void ImportWatch::Watch(HMODULE module) {
    auto* base = reinterpret_cast<uint8_t*>(module);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress) return;
    for (auto* imp = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); imp->Name; ++imp) {
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(
            base + (imp->OriginalFirstThunk ? imp->OriginalFirstThunk : imp->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imp->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const char* name =
                reinterpret_cast<char*>(reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            if (!Blocks(name)) continue;
            // The stubs are never freed: a thread the module leaves behind may still jump through them.
            auto* stub = static_cast<Stub*>(
                VirtualAlloc(nullptr, sizeof(Stub), MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
            if (!stub) continue;
            new (stub) Stub;
            stub->count_address = &stub->count;
            stub->routine_address = &stub->routine;
            stub->routine = reinterpret_cast<void*>(slots->u1.Function);
            stub->count = 0;
            DWORD old;
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            slots->u1.Function = reinterpret_cast<uintptr_t>(stub);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
            FlushInstructionCache(GetCurrentProcess(), stub, sizeof(Stub));
            stubs_.push_back(stub);
            names_.push_back(name);
        }
    }
}

std::vector<uint32_t> ImportWatch::Counts() const {
    std::vector<uint32_t> counts;
    for (const Stub* stub : stubs_) counts.push_back(uint32_t(stub->count));
    return counts;
}

}  // namespace host
