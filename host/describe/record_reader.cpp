/*
 * Turns a gauge module's raw records into a ModuleDescription, for a module already loaded or for
 * a file that is only mapped. Both routes meet in ReadAll, which drives one Reader through the
 * header, then the element tree, then, for the second generation, the area list. The header must
 * come first, because it stores the generation that the size of an element record depends on. What
 * the record functions complain of gathers in a buffer that is flushed into the description after
 * each step, so problems stay in the order they were met.
 */
#include "record_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "bitmap.h"
#include "element_kinds.h"
#include "pe_image.h"
#include "record_limits.h"
#include "record_offsets.h"
#include "wide_text.h"

namespace host {

namespace {

// Owns nothing: the image, the resource handle and the description must all outlive it.
class Reader {
public:
    Reader(const ModuleImage& image, HMODULE resources, ModuleDescription* d)
        : image_(image), resources_(resources), d_(d) {}

    void Problem(const std::string& what) {
        for (const std::string& p : d_->problems)
            if (p == what) return;
        d_->problems.push_back(what);
    }

    // The generation and offset are stored before the size check, so they are filled in even when
    // the record runs out of the module. A second-generation header is checked at its larger size
    // but read through GaugeHeader, whose fields are the ones used here.
    void Header(uint32_t header, int generation) {
        d_->generation = generation;
        d_->header_offset = image_.Offset(header);
        auto* h = Record<GaugeHeader>(header, generation == 2 ? sizeof(GaugeHeader800) : sizeof(GaugeHeader));
        if (!h) {
            Problem("gauge header at " + image_.Where(header) + " runs out of the module");
            return;
        }
        d_->header_version = h->header_version;
        d_->size_mm = h->size_mm;
        d_->gauge_name = GaugeName(image_, header, &problems_);
        Flush();
    }

    void Tree(uint32_t root, int generation) {
        std::vector<TreeElement> walk;
        WalkTree(image_, root, generation, &walk, &problems_);
        // The walk's problems come first, as it meets them; each element's own follow.
        Flush();
        for (const TreeElement& e : walk) Element(e);
        // The gauge takes its size from the root's bitmap. A root with no bitmap, with several, or
        // with one that was not found leaves width and height at 0.
        if (!d_->elements.empty() && d_->elements[0].bitmaps.size() == 1 && d_->elements[0].bitmaps[0].found) {
            d_->width = d_->elements[0].bitmaps[0].width;
            d_->height = d_->elements[0].bitmaps[0].height;
        }
    }

    void Areas(uint32_t list) {
        std::vector<AreaRecord> records;
        ReadAreaList(image_, list, &records, &problems_);
        Flush();
        // An empty list leaves area_list_offset unset, which DescribeModule takes to mean that no
        // list was registered. The flush above comes first so that the reasons are still told.
        if (records.empty()) return;
        d_->area_list_offset = image_.Offset(list);
        // A later non-empty list replaces an earlier one instead of adding to it, so an area's
        // index stays equal to its place in d_->areas.
        d_->areas.clear();
        for (size_t i = 0; i < records.size(); ++i) {
            const AreaRecord& a = records[i];
            d_->areas.push_back({int(i), image_.Offset(a.address), a.kind, a.box_x, a.box_y, a.box_width, a.box_height,
                                 a.cursor, a.help_id, a.event_flags, a.key_event, a.function_data, a.function != 0});
        }
    }

private:
    // A record the reader has checked lies whole in the image, as the 32-bit
    // host sees it; pointers in it are followed only through the reader.
    template <typename T>
    const T* Record(uint32_t address, uint32_t size = sizeof(T)) const {
        // The size may be larger than T: a caller can have a whole kind-specific record checked
        // and get a pointer to its common start. Null when the range cannot be read.
        Result<const uint8_t*> record = image_.Record(address, size, Access::kRead);
        return record ? reinterpret_cast<const T*>(*record) : nullptr;
    }

    void Flush() {
        for (const std::string& p : problems_) Problem(p);
        problems_.clear();
    }

    // A bitmap that fails to load is noted in its own entry, with size 0 by 0, and not among the
    // module's problems.
    BitmapDescription Bitmap(int resource_id) {
        BitmapDescription b;
        b.resource_id = resource_id;
        Result<host::Bitmap> bitmap = LoadBitmapResource(resources_, resource_id);
        if (!bitmap) b.problem = bitmap.message();
        if (bitmap) {
            b.found = true;
            b.width = bitmap->width;
            b.height = bitmap->height;
        }
        return b;
    }

    void Element(const TreeElement& walked) {
        // Used without a null test, so the walk may hold only addresses whose ElementHeader lies
        // in the image.
        auto* e = Record<ElementHeader>(walked.address);
        ElementDescription out;
        // The index is the element's place in the walk, so every walked element must be pushed,
        // even one read only in part; otherwise later indexes would shift against the parent
        // numbers.
        out.index = int(d_->elements.size());
        out.depth = walked.depth;
        out.parent = walked.parent;
        out.offset = image_.Offset(walked.address);
        out.kind = e->element_kind;
        out.resource_id = e->resource_id;
        out.position_x = e->position_x;
        out.position_y = e->position_y;
        out.pivot_x = e->pivot_x;
        out.pivot_y = e->pivot_y;
        out.image_flags = e->image_flags;
        const ElementKindInfo* kind = ElementKindOf(e->element_kind);
        // The first check covered the common header only. This one covers the full record of the
        // kind, which Common and Details rely on. An unknown kind or a record cut short keeps its
        // header fields and failure list.
        if (kind && Record<ElementHeader>(walked.address, ElementRecordSize(e->element_kind, d_->generation))) {
            Common(walked.address, e, *kind, out);
            Details(walked.address, e, out);
        }
        out.has_failure_list = e->failures != nullptr;
        out.failures = ReadFailures(image_, walked.address, &problems_);
        Flush();
        d_->elements.push_back(out);
    }

    // What every kind has, from the kinds table: its variables, callbacks and bitmaps.
    void Common(uint32_t address, const ElementHeader* e, const ElementKindInfo& kind, ElementDescription& out) {
        for (const KindVariable& v : kind.variables) {
            // A token that cannot be read counts as 0 and is left out, like a variable that is not
            // named.
            uint32_t token = image_.Word(address + v.offset + offsets::kHostVariableToken).value_or(0);
            if (token) out.variables.push_back({v.role, token});
        }
        // Absent callbacks are pushed as false to keep the positions: a slider with only a y
        // callback gives {false, true}.
        for (const KindCallback& c : kind.callbacks)
            out.callbacks.push_back(image_.Word(address + c.offset).value_or(0) != 0);
        if (kind.images == ElementKindInfo::Images::kOne && e->resource_id > 0) {
            out.bitmaps.push_back(Bitmap(e->resource_id));
        } else if (kind.images == ElementKindInfo::Images::kCounted) {
            uint32_t count = image_.Word(address + kind.image_count_offset).value_or(0);
            if (count > kMostIconImages)
                Problem(kind.name + (" " + image_.Where(address)) + " declares " + std::to_string(count) +
                        " images; the first " + std::to_string(kMostIconImages) + " are looked for");
            // Images have consecutive resource ids: resource_id 100 with a count of 3 looks for
            // 100, 101 and 102. The cap keeps a corrupt count from causing a huge number of
            // lookups; image_count still reports the number declared.
            for (uint32_t i = 0; i < count && i < kMostIconImages; ++i)
                out.bitmaps.push_back(Bitmap(e->resource_id + int(i)));
        }
    }

    // What only one kind has.
    void Details(uint32_t address, const ElementHeader* e, ElementDescription& out) {
        // The casts below hold only because Element has checked the record's full size for this
        // kind.
        switch (e->element_kind) {
        case kNeedle: {
            auto* n = reinterpret_cast<const NeedleElement*>(e);
            out.aux_x = n->aux_x;
            out.aux_y = n->aux_y;
            out.rate_limit = n->rate_limit;
            out.table_rows = n->table_rows;
            ReadTable(image_, address, &out.table, &problems_);
            break;
        }
        case kSlider: {
            auto* s = reinterpret_cast<const SliderElement*>(e);
            out.x_scale = s->x_scale;
            out.y_scale = s->y_scale;
            break;
        }
        case kString: {
            auto* s = reinterpret_cast<const StringElement*>(e);
            out.box_width = s->box_width;
            out.box_height = s->box_height;
            // The name may fill its field with no terminating zero, so the field's size bounds the
            // search.
            out.font_name = std::string(s->font_name, strnlen(s->font_name, sizeof s->font_name));
            out.font_weight = s->font_weight;
            out.font_charset = s->font_charset;
            out.text_colour = s->text_colour;
            out.text_format = s->text_format;
            break;
        }
        case kIcon: {
            auto* icon = reinterpret_cast<const IconElement*>(e);
            out.image_count = icon->image_count;
            out.select_mode = icon->select_mode;
            break;
        }
        default: break;
        }
    }

    const ModuleImage& image_;
    HMODULE resources_;
    ModuleDescription* d_;
    std::vector<std::string> problems_;  // from the reader, moved into d_ once each
};

void ReadAll(const ModuleImage& image, HMODULE resources, uint32_t header, int generation, uint32_t root,
             ModuleDescription* description) {
    Reader reader(image, resources, description);
    reader.Header(header, generation);
    reader.Tree(root, generation);
    if (generation == 2) {
        uint32_t list = HeaderAreaList(image, header);
        if (list)
            reader.Areas(list);
        else
            reader.Problem("the gauge header names no mouse-area list");
    }
}

}  // namespace

void ReadRecords(const GaugeModule& module, ModuleDescription* description) {
    ReadAll(module.image(), module.handle(), GaugeModule::Address(module.header()), module.generation(),
            GaugeModule::Address(module.root()), description);
}

// Adds to a description that ReadRecords has already filled. Problems are compared with those
// already in the description, so a new Reader does not repeat them.
void ReadAreaList(const GaugeModule& module, const MouseArea* list, ModuleDescription* description) {
    Reader(module.image(), module.handle(), description).Areas(GaugeModule::Address(list));
}

namespace {

// The file's bytes; an error when it cannot be opened or read through.
Result<std::vector<uint8_t>> ReadBytes(const std::string& path) {
    std::FILE* file = _wfopen(Wide(path).c_str(), L"rb");
    if (!file) return Failure(path + ": cannot be read: " + std::strerror(errno));
    std::vector<uint8_t> bytes;
    uint8_t block[1 << 16];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.insert(bytes.end(), block, block + got);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before the file is closed.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return Failure(path + ": cannot be read: reading stopped part way");
    return bytes;
}

}  // namespace

Result<ModuleDescription> ReadRecordsOnly(const std::string& path) {
    auto fail = [&](const std::string& why) { return Failure(path + ": " + why); };
    Result<std::vector<uint8_t>> bytes = ReadBytes(path);
    if (!bytes) return bytes.error();
    Result<std::unique_ptr<MappedModule>> mapped = MapModuleFile(bytes->data(), bytes->size());
    if (!mapped) return fail(mapped.message());
    Result<ModuleRecords> found = FindModuleRecords((*mapped)->image, (*mapped)->headers);
    if (!found) return fail(found.message());
    const ModuleRecords& records = *found;
    // As data: the system maps the resources and runs nothing.
    HMODULE resources =
        LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!resources) return fail("its resources cannot be read (error " + std::to_string(GetLastError()) + ")");
    ModuleDescription description;
    description.path = path;
    // Tells users of the description that the run and click fields hold defaults, not
    // observations.
    description.records_only = true;
    ReadAll((*mapped)->image, resources, records.header, records.generation, records.root, &description);
    // Bitmaps are loaded during ReadAll, so the handle must last until here. The description keeps
    // only their sizes and messages. A return added between the load and this line would have to
    // free the handle too.
    FreeLibrary(resources);
    return description;
}

}  // namespace host
