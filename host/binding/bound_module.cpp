#include "bound_module.h"

#include <map>

#include "import_stand_ins.h"
#include "path_names.h"
#include "wide_text.h"

namespace host {

namespace {

// Bounds on the walks of a file's import and TLS tables, far above what any
// DLL holds, so that a table without its end costs no more than a long one.
constexpr int kMostImportedDlls = 1024;
constexpr int kMostImportsPerDll = 65536;
constexpr int kMostTlsCallbacks = 64;
constexpr uint32_t kLongestImportName = 4096;

// How many mappings of each module this host bound and holds, 0 while its
// start-up has not succeeded: a module mapped again while loaded is not
// bound or started again, as the loader would not.
std::map<HMODULE, int>& HeldMappings() {
    static std::map<HMODULE, int> held;
    return held;
}

// The mapped file, every read checked to lie inside it.
class Image {
public:
    explicit Image(HMODULE module) : base_(reinterpret_cast<uint8_t*>(module)) {
        auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base_);
        nt_ = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base_ + dos->e_lfanew);
        size_ = nt_->OptionalHeader.SizeOfImage;
    }
    const IMAGE_DATA_DIRECTORY& Directory(int which) const { return nt_->OptionalHeader.DataDirectory[which]; }
    uint32_t entry_point() const { return nt_->OptionalHeader.AddressOfEntryPoint; }

    template <typename T>
    T* At(uint32_t rva) const {
        return rva < size_ && sizeof(T) <= size_ - rva ? reinterpret_cast<T*>(base_ + rva) : nullptr;
    }
    // An address the module holds (a TLS callback), as an offset, if inside.
    bool Offset(uintptr_t address, uint32_t* rva) const {
        *rva = uint32_t(address - uintptr_t(base_));
        return address >= uintptr_t(base_) && *rva < size_;
    }
    // A name ending inside the image, or nullptr.
    const char* Name(uint32_t rva) const {
        if (rva >= size_) return nullptr;
        const char* name = reinterpret_cast<const char*>(base_ + rva);
        for (uint32_t i = 0; i < kLongestImportName && rva + i < size_; ++i)
            if (!name[i]) return name;
        return nullptr;
    }
    uint8_t* base() const { return base_; }

private:
    uint8_t* base_;
    const IMAGE_NT_HEADERS32* nt_;
    uint32_t size_;
};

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
// then the system's search. nullptr and *error when it does not load.
HMODULE LoadDependency(const std::string& name, const std::string& folder, std::string* error) {
    HMODULE dll = nullptr;
    if (GetModuleHandleExA(0, name.c_str(), &dll)) return dll;
    std::string beside = folder.empty() ? name : folder + "\\" + name;
    bool found_beside = GetFileAttributesW(Wide(beside).c_str()) != INVALID_FILE_ATTRIBUTES;
    dll = found_beside ? LoadLibraryExW(Wide(beside).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)
                       : LoadLibraryA(name.c_str());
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
    char found[MAX_PATH];
    if (!found_beside && !SearchPathA(nullptr, name.c_str(), nullptr, sizeof found, found, nullptr))
        *error = "needs " + name + ", which was not found";
    else
        *error = "needs " + name + ", which was found but does not load: " + SystemMessage(code);
    return nullptr;
}

// One import slot bound to the host's stand-in or to what `dll` exports.
bool BindSlot(const Image& image, IMAGE_THUNK_DATA32 name_entry, IMAGE_THUNK_DATA32* slot, HMODULE dll,
              const std::string& dll_name, std::string* error) {
    FARPROC target = nullptr;
    std::string wanted;
    if (IMAGE_SNAP_BY_ORDINAL32(name_entry.u1.Ordinal)) {
        WORD ordinal = WORD(IMAGE_ORDINAL32(name_entry.u1.Ordinal));
        wanted = "ordinal " + std::to_string(ordinal);
        target = GetProcAddress(dll, MAKEINTRESOURCEA(ordinal));
    } else {
        const char* name = image.Name(name_entry.u1.AddressOfData + offsetof(IMAGE_IMPORT_BY_NAME, Name));
        if (!name) {
            *error = "an import from " + dll_name + " is named outside the module";
            return false;
        }
        wanted = name;
        target = reinterpret_cast<FARPROC>(const_cast<void*>(ImportStandIn(name)));
        if (!target) target = GetProcAddress(dll, name);
    }
    if (!target) {
        *error = "needs " + wanted + " from " + dll_name + ", which " + dll_name + " does not export";
        return false;
    }
    DWORD old = 0;
    if (!VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old)) {
        *error = "its import table cannot be written: " + SystemMessage(GetLastError());
        return false;
    }
    slot->u1.Function = DWORD(uintptr_t(target));
    VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
    return true;
}

bool BindImports(const Image& image, const std::string& folder, std::vector<HMODULE>* dependencies,
                 std::string* error) {
    const IMAGE_DATA_DIRECTORY& directory = image.Directory(IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (!directory.VirtualAddress) return true;
    for (int d = 0; d < kMostImportedDlls; ++d) {
        auto* import =
            image.At<IMAGE_IMPORT_DESCRIPTOR>(directory.VirtualAddress + d * sizeof(IMAGE_IMPORT_DESCRIPTOR));
        if (!import) break;
        if (!import->Name && !import->FirstThunk) return true;
        const char* name = image.Name(import->Name);
        if (!name) break;
        HMODULE dll = LoadDependency(name, folder, error);
        if (!dll) return false;
        dependencies->push_back(dll);
        uint32_t names = import->OriginalFirstThunk ? import->OriginalFirstThunk : import->FirstThunk;
        for (int i = 0;; ++i) {
            auto* name_entry = image.At<IMAGE_THUNK_DATA32>(names + i * sizeof(IMAGE_THUNK_DATA32));
            auto* slot = image.At<IMAGE_THUNK_DATA32>(import->FirstThunk + i * sizeof(IMAGE_THUNK_DATA32));
            if (!name_entry || !slot || i == kMostImportsPerDll) {
                *error = std::string("its imports from ") + name + " run off the module";
                return false;
            }
            if (!name_entry->u1.AddressOfData) break;
            if (!BindSlot(image, *name_entry, slot, dll, name, error)) return false;
        }
    }
    *error = "its import directory runs off the module, or has no end";
    return false;
}

}  // namespace

bool BoundModule::Map(const std::string& full_path, std::string* error) {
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
            *error = "loaded already, and its start-up failed then: a module is not started twice";
            return false;
        }
        if (ours_) ++held->second;
        return true;
    }
    // Mapped and relocated, but neither bound nor started by the loader.
    handle_ = LoadLibraryExW(Wide(full_path).c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    if (!handle_) {
        DWORD code = GetLastError();
        *error = code == ERROR_BAD_EXE_FORMAT ? "not a 32-bit Windows DLL" : "cannot be loaded: " + SystemMessage(code);
        return false;
    }
    if (!BindImports(Image(handle_), FolderOf(full_path), &dependencies_, error)) {
        Release();
        return false;
    }
    ours_ = first_ = true;
    HeldMappings()[handle_] = 0;
    return true;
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
    Image image(module);
    using TlsCallback = void(WINAPI*)(void*, DWORD, void*);
    const IMAGE_DATA_DIRECTORY& tls = image.Directory(IMAGE_DIRECTORY_ENTRY_TLS);
    auto* tls_directory = tls.VirtualAddress ? image.At<IMAGE_TLS_DIRECTORY32>(tls.VirtualAddress) : nullptr;
    uint32_t callbacks = 0;
    if (tls_directory && tls_directory->AddressOfCallBacks &&
        image.Offset(tls_directory->AddressOfCallBacks, &callbacks)) {
        for (int i = 0; i < kMostTlsCallbacks; ++i) {
            auto* callback = image.At<DWORD>(callbacks + i * sizeof(DWORD));
            if (!callback || !*callback) break;
            reinterpret_cast<TlsCallback>(uintptr_t(*callback))(module, reason, nullptr);
        }
    }
    if (!image.entry_point()) return TRUE;
    using EntryPoint = BOOL(WINAPI*)(HINSTANCE, DWORD, void*);
    return reinterpret_cast<EntryPoint>(image.base() + image.entry_point())(module, reason, nullptr);
}

}  // namespace host
