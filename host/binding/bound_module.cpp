#include "bound_module.h"

#include <map>

#include "import_stand_ins.h"
#include "loaded_image.h"
#include "path_names.h"
#include "pe_image.h"
#include "wide_text.h"

namespace host {

namespace {

// How many mappings of each module this host bound and holds, 0 while its
// start-up has not succeeded: a module mapped again while loaded is not
// bound or started again, as the loader would not.
std::map<HMODULE, int>& HeldMappings() {
    static std::map<HMODULE, int> held;
    return held;
}

std::string SystemMessage(DWORD code) {
    char text[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message + " (error " + std::to_string(code) + ")";
}

// A DLL the module needs, sought as the loader seeks it for a module loaded
// from `folder`: one of that name loaded already, then the module's folder,
// then the system's search.
Result<HMODULE> LoadDependency(const std::string& name, const std::string& folder) {
    HMODULE dll = nullptr;
    if (GetModuleHandleExW(0, Wide(name).c_str(), &dll)) return dll;
    std::wstring beside = Wide(folder.empty() ? name : folder + "\\" + name);
    bool found_beside = GetFileAttributesW(beside.c_str()) != INVALID_FILE_ATTRIBUTES;
    dll = found_beside ? LoadLibraryExW(beside.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                       : LoadLibraryW(Wide(name).c_str());
    if (dll) {
        // Once loaded, a DLL a module needs stays for the process's life, as
        // a host keeps the system DLLs its gauges use: unloading one with the
        // module and loading it again with the next leaks what it opened
        // (Wine's winmm keeps a dozen handles), which would pass for the
        // module's own leak.
        HMODULE pinned = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                           reinterpret_cast<LPCWSTR>(dll), &pinned);
        return dll;
    }
    DWORD code = GetLastError();
    wchar_t found[MAX_PATH];
    if (!found_beside && !SearchPathW(nullptr, Wide(name).c_str(), nullptr, MAX_PATH, found, nullptr))
        return Failure("needs " + name + ", which was not found");
    return Failure("needs " + name + ", which was found but does not load: " + SystemMessage(code));
}

// One import slot bound to the host's stand-in or to what `dll` exports.
Status BindSlot(HMODULE module, const PeImport& import, HMODULE dll, const std::string& dll_name) {
    FARPROC target = nullptr;
    std::string wanted;
    if (import.by_ordinal) {
        wanted = "ordinal " + std::to_string(import.ordinal);
        target = GetProcAddress(dll, MAKEINTRESOURCEA(import.ordinal));
    } else {
        wanted = import.name;
        FARPROC exported = GetProcAddress(dll, import.name.c_str());
        target = reinterpret_cast<FARPROC>(
            const_cast<void*>(BindImport(import.name.c_str(), reinterpret_cast<const void*>(exported))));
    }
    if (!target) return Failure("needs " + wanted + " from " + dll_name + ", which " + dll_name + " does not export");
    auto* slot = reinterpret_cast<DWORD*>(reinterpret_cast<uint8_t*>(module) + import.slot);
    DWORD old = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old))
        return Failure("its import table cannot be written: " + SystemMessage(GetLastError()));
    *slot = DWORD(uintptr_t(target));
    VirtualProtect(slot, sizeof *slot, old, &old);
    return {};
}

// Every import read from the mapped module first, so that a table that
// cannot be followed loads none of the DLLs it names.
Status BindImports(HMODULE module, const std::string& folder, std::vector<HMODULE>* dependencies) {
    Result<LoadedImage> loaded = ReadLoadedImage(module);
    if (!loaded) return std::move(loaded).error();
    Result<std::vector<PeImportedDll>> dlls = ReadImports(loaded->image, loaded->headers);
    if (!dlls) return std::move(dlls).error();
    for (const PeImportedDll& dll : *dlls) {
        Result<HMODULE> handle = LoadDependency(dll.name, folder);
        if (!handle) return std::move(handle).error();
        dependencies->push_back(*handle);
        for (const PeImport& import : dll.imports)
            if (Status bound = BindSlot(module, import, *handle, dll.name); !bound) return bound;
    }
    return {};
}

}  // namespace

Status BoundModule::Map(const std::string& full_path) {
    HMODULE loaded = nullptr;
    if (GetModuleHandleExW(0, Wide(full_path).c_str(), &loaded)) {
        // Loaded already: by this host, or by the system's loader for
        // someone else. Either way it was started then.
        handle_ = loaded;
        auto held = HeldMappings().find(loaded);
        ours_ = held != HeldMappings().end();
        if (ours_ && held->second == 0) {
            FreeLibrary(loaded);
            handle_ = nullptr;
            return Failure("loaded already, and its start-up failed then: a module is not started twice");
        }
        if (ours_) ++held->second;
        return {};
    }
    // Mapped and relocated, but neither bound nor started by the loader.
    handle_ = LoadLibraryExW(Wide(full_path).c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (!handle_) {
        DWORD code = GetLastError();
        return Failure(code == ERROR_BAD_EXE_FORMAT ? "not a 32-bit Windows DLL"
                                                    : "cannot be loaded: " + SystemMessage(code));
    }
    if (Status bound = BindImports(handle_, FolderOf(full_path), &dependencies_); !bound) {
        Release();
        return bound;
    }
    ours_ = first_ = true;
    HeldMappings()[handle_] = 0;
    return {};
}

void BoundModule::Started() {
    if (first_) HeldMappings()[handle_] = 1;
}

bool BoundModule::last() const {
    auto held = HeldMappings().find(handle_);
    return ours_ && held != HeldMappings().end() && held->second == 1;
}

void BoundModule::Release() {
    if (!handle_) return;
    auto held = HeldMappings().find(handle_);
    if (ours_ && held != HeldMappings().end() && --held->second <= 0) HeldMappings().erase(held);
    FreeLibrary(handle_);
    for (auto dll = dependencies_.rbegin(); dll != dependencies_.rend(); ++dll) FreeLibrary(*dll);
    dependencies_.clear();
    handle_ = nullptr;
}

BOOL BoundModule::RunEntry(HMODULE module, DWORD reason) {
    // Read when it was mapped: unreadable now only if the module undid its
    // own headers, and then there is nothing sound to run.
    Result<LoadedImage> loaded = ReadLoadedImage(module);
    if (!loaded) return FALSE;
    using TlsCallback = void(WINAPI*)(void*, DWORD, void*);
    for (uint32_t callback : ReadTlsCallbacks(loaded->image, loaded->headers))
        reinterpret_cast<TlsCallback>(uintptr_t(callback))(module, reason, nullptr);
    if (!loaded->headers.entry_point) return TRUE;
    using EntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, void*);
    auto* base = reinterpret_cast<uint8_t*>(module);
    return reinterpret_cast<EntryPoint>(base + loaded->headers.entry_point)(module, reason, nullptr);
}

}  // namespace host
