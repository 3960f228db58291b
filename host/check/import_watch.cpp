/*
 * Sends a loaded module's calls of blocking routines through small counting stubs. Watch reads the
 * import table, picks imports by name with Blocks, builds a stub in executable memory for each and
 * puts the stub's address in the import slot. stubs_ and names_ grow together, so Counts and Names
 * match by index. The stubs are 32-bit x86 code with absolute addresses in them, so the process
 * must be 32-bit.
 */
#include "import_watch.h"

#include <cstring>
#include <new>

#include "loaded_image.h"
#include "pe_image.h"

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

// The match is exact, case included, so the A and W forms of a routine each need an entry of their
// own.
bool Blocks(const char* routine) {
    for (const char* name : kBlockingRoutines)
        if (std::strcmp(name, routine) == 0) return true;
    return false;
}

// lock inc dword [count]; jmp dword [routine]: counts, then goes on as if
// the module had called the routine itself, arguments and return untouched.
#pragma pack(push, 1)
struct ImportWatch::Stub {
    // The processor runs this struct from its first byte, so the packing and the field order must
    // stay: the increment takes bytes 0 to 6, the jump 7 to 12, and the data follow at 13 and 17.
    // The lock prefix keeps counts right when several threads call at once.
    uint8_t lock_inc[3] = {0xF0, 0xFF, 0x05};
    volatile LONG* count_address;
    uint8_t jmp[2] = {0xFF, 0x25};
    void** routine_address;
    void* routine;
    volatile LONG count;
};
#pragma pack(pop)

// A module whose imports cannot be read is left as it is, with no counts. Watching one twice would
// put a second stub in front of the first, and both would count the same call.
void ImportWatch::Watch(HMODULE module) {
    // The module was bound through the same reader, so its table reads.
    Result<LoadedImage> loaded = ReadLoadedImage(module);
    if (!loaded) return;
    Result<std::vector<PeImportedDll>> dlls = ReadImports(loaded->image, loaded->headers);
    if (!dlls) return;
    for (const PeImportedDll& dll : *dlls) {
        for (const PeImport& import : dll.imports) {
            // An import by ordinal has no name to compare, so it is passed over.
            if (import.by_ordinal || !Blocks(import.name.c_str())) continue;
            auto* slot = reinterpret_cast<uintptr_t*>(reinterpret_cast<uint8_t*>(module) + import.slot);
            // The stubs are never freed: a thread the module leaves behind may still jump through them.
            auto* stub = static_cast<Stub*>(
                VirtualAlloc(nullptr, sizeof(Stub), MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
            // Without memory for a stub the import keeps working uncounted, and is missing from
            // Names() too.
            if (!stub) continue;
            new (stub) Stub;
            stub->count_address = &stub->count;
            stub->routine_address = &stub->routine;
            // The routine is read from the slot before the slot is overwritten, and the stub is
            // complete by then, since a thread may call through it at once.
            stub->routine = reinterpret_cast<void*>(*slot);
            stub->count = 0;
            DWORD old;
            // The import table may lie in read-only pages; it is writable just for this one store,
            // then gets its former protection back.
            VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old);
            *slot = reinterpret_cast<uintptr_t>(stub);
            VirtualProtect(slot, sizeof *slot, old, &old);
            FlushInstructionCache(GetCurrentProcess(), stub, sizeof(Stub));
            stubs_.push_back(stub);
            names_.push_back(import.name);
        }
    }
}

// Totals since the patching, never reset: the calls in a stretch of time are the difference of two
// results.
std::vector<uint32_t> ImportWatch::Counts() const {
    std::vector<uint32_t> counts;
    for (const Stub* stub : stubs_) counts.push_back(uint32_t(stub->count));
    return counts;
}

}  // namespace host
