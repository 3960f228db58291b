// A gauge module loaded the way the simulator loads one: the DLL loaded and
// started, Linkage and ImportTable found by name and checked, the services
// table lent. Its start-up runs under the guard (module_image.h).
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmap.h"
#include "host.h"
#include "module_image.h"
#include "records.h"

namespace host {

// What the host keeps beside each element record of a loaded module.
struct ElementState {
    std::vector<std::optional<Bitmap>> images;  // icons: one per image; others: one
    double reading = 0.0;                       // needle, icon or string callback result
    double x_reading = 0.0;                     // slider axes
    double y_reading = 0.0;
    std::unique_ptr<HostImageRecord> image_record;  // the root, installed without a placement
    std::unique_ptr<char[]> text;                   // strings: buffer, then guard bytes
};

// The text buffer of a string: 7 characters and the terminator, then guards.
constexpr size_t kTextBufferSize = 8;
constexpr size_t kTextGuardSize = 8;
constexpr char kGuardByte = char(0xA5);

// A mouse-area list handed over through InstallMouseAreas/RegisterMouseAreas.
// Its boxes scale with the size of the placement clicked.
struct MouseRegistration {
    MouseArea* list = nullptr;
    GaugeHeader* header = nullptr;
    bool registered = false;
};

class GaugeModule {
public:
    // nullptr and *error naming the file and the reason when the file is
    // missing, not a DLL, or not a gauge module.
    // *entry_point_failed tells a module whose own code failed while loading
    // (a stopped gauge) from a file that is no gauge module at all.
    static std::unique_ptr<GaugeModule> Load(Host& host, const std::string& path, std::string* error,
                                             bool* entry_point_failed = nullptr);
    ~GaugeModule();

    HMODULE handle() const { return image_.handle(); }
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }  // file name without directory and extension
    ModuleLinkage* linkage() const { return linkage_; }
    ImportTableRecord* import_table() const { return import_table_; }
    GaugeHeader* header() const { return linkage_->gauge_headers[0]; }
    int generation() const { return header()->header_version == kHeaderVersion800 ? 2 : 1; }
    ElementHeader* root() const { return header()->root_list[0]; }
    bool Contains(const void* address) const;
    // The gauge's name as its header gives it, read with care: "" if the
    // header names none inside the module.
    std::string gauge_name() const;

    // A module that faulted or hung gets no further calls, not even its
    // unloading; `reason` says why, for every placement of it.
    void Stop(const std::string& reason) { stop_reason_ = reason; }
    bool stopped() const { return !stop_reason_.empty(); }
    const std::string& stop_reason() const { return stop_reason_; }

    std::map<const ElementHeader*, ElementState> elements;
    // The installed tree in drawing order with each element's state, kept so
    // that a frame walks it without searching or allocating.
    std::vector<std::pair<ElementHeader*, ElementState*>> tree;
    std::vector<MouseRegistration> mouse_lists;

private:
    GaugeModule(Host& host) : host_(host) {}
    Host& host_;
    ModuleImage image_;
    std::string path_;
    std::string name_;
    ModuleLinkage* linkage_ = nullptr;
    ImportTableRecord* import_table_ = nullptr;
    uintptr_t image_begin_ = 0;
    uintptr_t image_end_ = 0;
    std::string stop_reason_;
};

// What the host says of a stopped module: PATH: gauge "NAME" stopped: WHY,
// with the module's file named as the caller knows it.
std::string StoppedReport(const std::string& path, const GaugeModule& module);

}  // namespace host
