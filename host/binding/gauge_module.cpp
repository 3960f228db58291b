#include "gauge_module.h"

#include "path_names.h"
#include "record_limits.h"
#include "sound_hook.h"
#include "text_utilities.h"
#include "wide_text.h"

namespace host {

namespace {

std::string WindowsMessage(DWORD code) {
    char text[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text, sizeof text,
                   nullptr);
    std::string message(text);
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

std::string BaseName(const std::string& path) {
    std::string name = FileName(path);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

std::unique_ptr<GaugeModule> GaugeModule::Load(Host& host, const std::string& path, std::string* error,
                                               bool* entry_point_failed) {
    if (entry_point_failed) *entry_point_failed = false;
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return nullptr;
    };
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return fail("no such file");
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail("is a directory, not a gauge module");
    wchar_t full[MAX_PATH];
    if (!GetFullPathNameW(Wide(path).c_str(), MAX_PATH, full, nullptr)) return fail("path too long");

    // Loading runs the module's entry point, on the guard's thread.
    UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE handle = nullptr;
    DWORD load_error = 0;
    EntryFaultNote entry_fault;
    CallOutcome outcome = host.guard().Run([&] {
        host.guard().Call(CallSite{.kind = CallSite::kEntryPoint}, [&] {
            entry_fault.Watch();
            handle = LoadLibraryExW(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
            load_error = GetLastError();
            entry_fault.Stop();
        });
    });
    SetErrorMode(old_mode);
    if (entry_point_failed) *entry_point_failed = !outcome.completed || (!handle && entry_fault.seen());
    if (!outcome.completed) return fail("its entry point failed: " + outcome.failure);
    if (!handle) {
        if (entry_fault.seen())
            return fail("its entry point failed: " + entry_fault.description() + "; the system refused the module");
        if (load_error == ERROR_BAD_EXE_FORMAT) return fail("not a 32-bit Windows DLL");
        return fail("cannot be loaded: " + WindowsMessage(load_error) + " (error " + std::to_string(load_error) + ")");
    }

    std::unique_ptr<GaugeModule> module(new GaugeModule(host));
    module->handle_ = handle;
    module->path_ = path;
    module->name_ = BaseName(path);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(handle);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(reinterpret_cast<uint8_t*>(handle) + dos->e_lfanew);
    module->image_begin_ = reinterpret_cast<uintptr_t>(handle);
    module->image_end_ = module->image_begin_ + nt->OptionalHeader.SizeOfImage;

    module->linkage_ = reinterpret_cast<ModuleLinkage*>(GetProcAddress(handle, "Linkage"));
    module->import_table_ = reinterpret_cast<ImportTableRecord*>(GetProcAddress(handle, "ImportTable"));
    if (!module->linkage_) return fail("not a gauge module: it exports no Linkage");
    if (!module->import_table_) return fail("not a gauge module: it exports no ImportTable");
    if (module->linkage_->module_id != kModuleId)
        return fail("not a gauge module: Linkage.module_id is " + Hex(module->linkage_->module_id) + ", not 0x13");
    if (module->import_table_->import_id != kImportId)
        return fail("not a gauge module: ImportTable.import_id is " + Hex(module->import_table_->import_id) +
                    ", not 0xF");
    GaugeHeader* header = module->linkage_->gauge_headers[0];
    if (!header || !module->Contains(header)) return fail("not a gauge module: Linkage names no gauge header");
    if (header->header_version != kHeaderVersion610 && header->header_version != kHeaderVersion800)
        return fail("gauge header version " + std::to_string(header->header_version) + " is neither 610 nor 800");
    if (!module->Contains(header->root_list) || !module->Contains(header->root_list[0]))
        return fail("gauge header has no root element");

    // The services must be in place before any gauge routine runs.
    module->import_table_->services = host.services();
    HookPlaySound(handle);
    host.Attach(module.get());
    return module;
}

GaugeModule::~GaugeModule() {
    host_.Detach(this);
    if (!handle_ || stopped()) return;
    CallOutcome outcome = host_.guard().Run([&] {
        host_.guard().Call(CallSite{.kind = CallSite::kEntryPoint, .module = this}, [&] { FreeLibrary(handle_); });
    });
    if (!outcome.completed) host_.ReportStopped(path_ + ": unloading failed: " + outcome.failure);
}

std::string GaugeModule::gauge_name() const {
    const char* name = header()->gauge_name;
    if (!Contains(name)) return {};
    size_t length = 0;
    while (length < kLongestGaugeName && Contains(name + length) && name[length]) ++length;
    return std::string(name, length);
}

std::string StoppedReport(const std::string& path, const GaugeModule& module) {
    return path + ": gauge \"" + module.gauge_name() + "\" stopped: " + module.stop_reason();
}

bool GaugeModule::Contains(const void* address) const {
    auto a = reinterpret_cast<uintptr_t>(address);
    return a >= image_begin_ && a < image_end_;
}

}  // namespace host
