#include "gauge_module.h"

#include "module_image.h"
#include "path_names.h"
#include "record_limits.h"
#include "text_utilities.h"
#include "wide_text.h"

namespace host {

namespace {

std::string BaseName(const std::string& path) {
    std::string name = FileName(path);
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// The module's start-up or end, under the guard like any call into it.
CallOutcome RunEntry(Host& host, const GaugeModule* module, HMODULE handle, DWORD reason, BOOL* answer = nullptr) {
    return host.guard().Run([&] {
        host.guard().Call(CallSite{.kind = CallSite::kEntryPoint, .module = module}, [&] {
            BOOL result = ModuleImage::RunEntry(handle, reason);
            if (answer) *answer = result;
        });
    });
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

    // The file is mapped and bound with none of its code run; its start-up
    // runs on the guard's thread with the hang limit, like every other call.
    UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    ModuleImage image;
    std::string why;
    bool mapped = image.Map(Utf8(full), &why);
    SetErrorMode(old_mode);
    if (!mapped) return fail(why);
    HMODULE handle = image.handle();
    if (image.first()) {
        BOOL started = FALSE;
        CallOutcome outcome = RunEntry(host, nullptr, handle, DLL_PROCESS_ATTACH, &started);
        if (!outcome.completed) {
            // Never released: a thread may still be inside the module.
            if (entry_point_failed) *entry_point_failed = true;
            return fail("its entry point failed: " + outcome.failure);
        }
        if (!started) {
            // As the loader does: the module hears of its unloading, then goes.
            RunEntry(host, nullptr, handle, DLL_PROCESS_DETACH);
            image.Release();
            return fail("cannot be loaded: its entry point refused to start it (it returned FALSE)");
        }
        image.Started();
    }

    std::unique_ptr<GaugeModule> module(new GaugeModule(host));
    module->image_ = image;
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
    host.Attach(module.get());
    return module;
}

GaugeModule::~GaugeModule() {
    host_.Detach(this);
    if (!image_.handle() || stopped()) return;
    if (image_.last()) {
        CallOutcome outcome = RunEntry(host_, this, image_.handle(), DLL_PROCESS_DETACH);
        if (!outcome.completed) {
            host_.ReportStopped(path_ + ": unloading failed: " + outcome.failure);
            return;
        }
    }
    image_.Release();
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
