#include "gauge_module.h"

#include "loaded_image.h"
#include "path_names.h"
#include "sound_hook.h"
#include "text_utilities.h"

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
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return fail("no such file");
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return fail("is a directory, not a gauge module");
    char full[MAX_PATH];
    if (!GetFullPathNameA(path.c_str(), sizeof full, full, nullptr)) return fail("path too long");

    // Loading runs the module's entry point, on the guard's thread.
    UINT old_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE handle = nullptr;
    DWORD load_error = 0;
    EntryFaultNote entry_fault;
    CallOutcome outcome = host.guard().Run([&] {
        host.guard().Call(CallSite{.kind = CallSite::kEntryPoint}, [&] {
            entry_fault.Watch();
            handle = LoadLibraryExA(full, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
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
    std::string why;
    if (!ReadLoadedImage(handle, &module->pe_, &module->image_, &why) ||
        !FindModuleRecords(module->image_, module->pe_, &module->records_, &why)) {
        // Its entry point ran; it is unloaded the same way, under the guard.
        CallOutcome unloading = host.guard().Run([&] {
            host.guard().Call(CallSite{.kind = CallSite::kEntryPoint}, [&] { FreeLibrary(handle); });
        });
        module->handle_ = nullptr;
        if (!unloading.completed) why += "; then unloading it failed: " + unloading.failure;
        return fail(why);
    }

    // The services must be in place before any gauge routine runs.
    module->import_table()->services = host.services();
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

std::string GaugeModule::gauge_name() const { return GaugeName(image_, records_.header); }

std::string StoppedReport(const std::string& path, const GaugeModule& module) {
    return path + ": gauge \"" + module.gauge_name() + "\" stopped: " + module.stop_reason();
}

}  // namespace host
