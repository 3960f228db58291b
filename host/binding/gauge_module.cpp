#include "gauge_module.h"

#include "loaded_image.h"
#include "bound_module.h"
#include "path_names.h"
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
Status RunEntry(Host& host, HMODULE handle, DWORD reason, BOOL* answer = nullptr) {
    return host.guard().Run([&] {
        host.guard().Call(CallSite{.kind = CallSite::kEntryPoint}, [&] {
            BOOL result = BoundModule::RunEntry(handle, reason);
            if (answer) *answer = result;
        });
    });
}

}  // namespace

Result<std::unique_ptr<GaugeModule>> GaugeModule::Load(Host& host, const std::string& path) {
    auto fail = [&](const std::string& why, Error::Kind kind = Error::Kind::kFailed) {
        return Error{path + ": " + why, kind};
    };
    DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return fail("no such file");
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail("is a directory, not a gauge module");
    wchar_t full[MAX_PATH];
    if (!GetFullPathNameW(Wide(path).c_str(), MAX_PATH, full, nullptr)) return fail("path too long");

    // The file is mapped and bound with none of its code run; its start-up
    // runs on the guard's thread with the hang limit, like every other call.
    UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    BoundModule mapping;
    Status mapped = mapping.Map(Utf8(full));
    SetErrorMode(old_mode);
    if (!mapped) return fail(mapped.message());
    HMODULE handle = mapping.handle();
    if (mapping.first()) {
        BOOL started = FALSE;
        Status entry = RunEntry(host, handle, DLL_PROCESS_ATTACH, &started);
        // Never released: a thread may still be inside the module.
        if (!entry) return fail("its entry point failed: " + entry.message(), Error::Kind::kGaugeStopped);
        if (!started) {
            // As the loader does: the module hears of its unloading, then goes;
            // one whose end faults or hangs stays mapped, as a stopped gauge does.
            const char* refused = "cannot be loaded: its entry point refused to start it (it returned FALSE)";
            if (Status ended = RunEntry(host, handle, DLL_PROCESS_DETACH); !ended)
                return fail(std::string(refused) + ", and its end failed: " + ended.message(),
                            Error::Kind::kGaugeStopped);
            mapping.Release();
            return fail(refused);
        }
        mapping.Started();
    }

    std::unique_ptr<GaugeModule> module(new GaugeModule(host));
    module->mapping_ = mapping;
    module->path_ = path;
    module->name_ = BaseName(path);
    Result<LoadedImage> loaded = ReadLoadedImage(handle);
    if (!loaded) return fail(loaded.message());  // unloaded by the module's end, as any module is
    module->pe_ = std::move(loaded->headers);
    module->image_ = std::move(loaded->image);
    Result<ModuleRecords> records = FindModuleRecords(module->image_, module->pe_);
    if (!records) return fail(records.message());
    module->records_ = *records;
    module->gauge_name_ = GaugeName(module->image_, module->records_.header);

    // The services must be in place before any gauge routine runs.
    module->import_table()->services = host.services();
    host.Attach(module.get());
    return module;
}

GaugeModule::~GaugeModule() {
    host_.Detach(this);
    if (!mapping_.handle() || stopped()) return;
    if (mapping_.last()) {
        Status end = RunEntry(host_, mapping_.handle(), DLL_PROCESS_DETACH);
        if (!end) {
            host_.ReportStopped(path_ + ": unloading failed: " + end.message());
            return;
        }
    }
    mapping_.Release();
}

std::string StoppedReport(const std::string& path, const std::string& gauge_name, const std::string& why) {
    return path + ": gauge \"" + gauge_name + "\" stopped: " + why;
}

}  // namespace host
