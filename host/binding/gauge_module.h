// A gauge module loaded the way the simulator loads one: the DLL mapped and
// started (its start-up under the guard, mapped_module.h), Linkage and
// ImportTable found by name and checked, the services table lent. Every
// record is found and read through the module's image (module_records.h).
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmap.h"
#include "host.h"
#include "bound_module.h"
#include "lent_record.h"
#include "module_image.h"
#include "module_records.h"
#include "records.h"
#include "result.h"

namespace host {

// The readings an element of any kind has: a slider's two.
constexpr size_t kMostReadings = 2;

// What the host keeps beside each element record of a loaded module.
struct ElementState {
    // Its place in the walk of the tree, the root 0: the number --describe
    // gives it, and every message that names it.
    int number = 0;
    std::vector<std::optional<Bitmap>> images;  // icons: one per image; others: one
    // What its callbacks last gave, the n-th callback of its kind (element_kinds.h)
    // the n-th reading: a needle's, icon's or string's first, a slider's x then y.
    double readings[kMostReadings] = {};
    std::unique_ptr<LentRecord<HostImageRecord>> image_record;  // the root, installed without a placement
    std::unique_ptr<char[]> text;  // strings: buffer, then guard bytes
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
    // An error naming the file and the reason when the file is missing, not
    // a DLL, or not a gauge module; of the kind kGaugeStopped when the
    // module's own code failed while loading, a stopped gauge.
    static Result<std::unique_ptr<GaugeModule>> Load(Host& host, const std::string& path);
    ~GaugeModule();

    HMODULE handle() const { return mapping_.handle(); }
    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }  // file name without directory and extension
    // The image through which every record is read, and the records loading
    // found and checked. The header and root are taken once, at loading;
    // everything under them is read anew at every use.
    const ModuleImage& image() const { return image_; }
    ModuleLinkage* linkage() const { return Pointer<ModuleLinkage>(records_.linkage); }
    ImportTableRecord* import_table() const { return Pointer<ImportTableRecord>(records_.import_table); }
    GaugeHeader* header() const { return Pointer<GaugeHeader>(records_.header); }
    int generation() const { return records_.generation; }
    ElementHeader* root() const { return Pointer<ElementHeader>(records_.root); }
    bool Contains(const void* address) const { return image_.Contains(Address(address)); }
    // A record of `size` bytes the module may hand over, whole in a section
    // with `access`; nullptr otherwise.
    template <typename Record>
    Record* Checked(const void* address, Access access, uint32_t size = sizeof(Record)) const {
        return image_.Record(Address(address), size, access) ? static_cast<Record*>(const_cast<void*>(address))
                                                             : nullptr;
    }
    template <typename Record>
    static Record* Pointer(uint32_t address) {
        return reinterpret_cast<Record*>(uintptr_t(address));
    }
    static uint32_t Address(const void* p) { return uint32_t(reinterpret_cast<uintptr_t>(p)); }
    // The gauge's name as its header gave it at loading, read with care: ""
    // if the header named none inside the module. Kept from then on, so that
    // what is said of a gauge whose records its code made unreadable, or
    // overwrote, still names it, and saying it reads none of them.
    const std::string& gauge_name() const { return gauge_name_; }

    // A module that faulted or hung gets no further calls, not even its
    // unloading; `reason` says why, for every placement of it.
    void Stop(const std::string& reason) { stop_reason_ = reason; }
    bool stopped() const { return !stop_reason_.empty(); }
    const std::string& stop_reason() const { return stop_reason_; }

    std::map<const ElementHeader*, ElementState> elements;
    // The installed tree in drawing order with each element's state, kept so
    // that a frame walks it without searching or allocating.
    std::vector<std::pair<ElementHeader*, ElementState*>> tree;
    std::vector<TreeElement> walk;  // the latest walk, kept for its storage
    // Counts the changes of `tree`, so a renderer knows when to prepare again.
    uint64_t tree_version = 0;
    std::vector<MouseRegistration> mouse_lists;

private:
    GaugeModule(Host& host) : host_(host) {}
    Host& host_;
    BoundModule mapping_;
    std::string path_;
    std::string name_;
    std::string gauge_name_;
    PeHeaders pe_;
    ModuleImage image_;
    ModuleRecords records_;
    std::string stop_reason_;
};

// What the host says of a stopped module: PATH: gauge "NAME" stopped: WHY,
// with the module's file named as the caller knows it.
std::string StoppedReport(const std::string& path, const std::string& gauge_name, const std::string& why);

}  // namespace host
