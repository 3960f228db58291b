#include "record_reader.h"

#include <cstring>
#include <set>

#include "bitmap.h"
#include "record_limits.h"
#include "text_utilities.h"

namespace host {

namespace {

class Reader {
public:
    Reader(const GaugeModule& module, ModuleDescription* d) : module_(module), d_(d) {}

    bool Holds(const void* p, size_t size) const {
        return p && module_.Contains(p) && module_.Contains(static_cast<const uint8_t*>(p) + size - 1);
    }
    uint32_t Offset(const void* p) const {
        return uint32_t(reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(module_.handle()));
    }
    // "+0x1234" inside the module, the address itself outside it.
    std::string Where(const void* p) const {
        if (!module_.Contains(p)) return Hex(uint32_t(reinterpret_cast<uintptr_t>(p)));
        std::string offset = "+";
        return offset += Hex(Offset(p));
    }
    void Problem(const std::string& what) {
        for (const std::string& p : d_->problems)
            if (p == what) return;
        d_->problems.push_back(what);
    }
    // A NUL-terminated text inside the image, at most `most` characters.
    std::string Text(const char* p, size_t most) {
        std::string text;
        for (size_t i = 0; i < most; ++i) {
            if (!Holds(p + i, 1)) {
                Problem("text at " + Where(p) + " runs out of the module");
                return text;
            }
            if (!p[i]) return text;
            text += p[i];
        }
        return text;
    }

    BitmapDescription Bitmap(int resource_id) {
        BitmapDescription b;
        b.resource_id = resource_id;
        std::optional<host::Bitmap> bitmap = LoadBitmapResource(module_.handle(), resource_id, &b.problem);
        if (bitmap) {
            b.found = true;
            b.width = bitmap->width;
            b.height = bitmap->height;
        }
        return b;
    }

    void Header() {
        const GaugeHeader* h = module_.header();
        d_->header_version = h->header_version;
        d_->header_offset = Offset(h);
        d_->generation = module_.generation();
        size_t size = d_->generation == 2 ? sizeof(GaugeHeader800) : sizeof(GaugeHeader);
        if (!Holds(h, size)) {
            Problem("gauge header at " + Where(h) + " runs out of the module");
            return;
        }
        if (Holds(h->gauge_name, 1))
            d_->gauge_name = Text(h->gauge_name, kLongestGaugeName);
        else
            Problem("gauge name at " + Where(h->gauge_name) + " lies outside the module");
        d_->size_mm = h->size_mm;
    }

    void Tree() {
        std::set<const void*> seen;
        Element(module_.root(), 0, -1, seen);
        if (!d_->elements.empty() && d_->elements[0].bitmaps.size() == 1 && d_->elements[0].bitmaps[0].found) {
            d_->width = d_->elements[0].bitmaps[0].width;
            d_->height = d_->elements[0].bitmaps[0].height;
        }
    }

    void Areas(const MouseArea* list) {
        if (!Holds(list, sizeof(MouseArea))) {
            Problem("mouse-area list at " + Where(list) + " lies outside the module");
            return;
        }
        d_->area_list_offset = Offset(list);
        d_->areas.clear();
        for (int i = 0; i < kMostAreas; ++i) {
            const MouseArea* area = list + i;
            if (!Holds(area, sizeof *area)) {
                Problem("mouse-area list at " + Where(list) + " runs out of the module before its end record");
                return;
            }
            d_->areas.push_back({i, Offset(area), area->area_kind, area->box_x, area->box_y, area->box_width,
                                 area->box_height, area->cursor_kind, area->help_id, area->event_flags, area->key_event,
                                 area->function_data, area->mouse_function != nullptr});
            if (area->area_kind == kListEnd) return;
        }
        Problem("mouse-area list at " + Where(list) + " has no end record within " + std::to_string(kMostAreas) +
                " records");
    }

private:
    static size_t RecordSize(uint32_t kind, int generation) {
        switch (kind) {
        case kStaticImage: return generation == 2 ? sizeof(StaticImage800) : sizeof(StaticImage610);
        case kNeedle: return sizeof(NeedleElement);
        case kString: return sizeof(StringElement);
        case kSlider: return sizeof(SliderElement);
        case kIcon: return sizeof(IconElement);
        default: return sizeof(ElementHeader);
        }
    }

    void Element(const ElementHeader* e, int depth, int parent, std::set<const void*>& seen) {
        if (d_->elements.size() >= kMostElements) {
            Problem(std::string("more than ") + std::to_string(kMostElements) + " elements; the rest are not listed");
            return;
        }
        if (depth > kDeepestTree) {
            Problem("the element tree is deeper than " + std::to_string(kDeepestTree) + "; deeper elements are not listed");
            return;
        }
        if (!seen.insert(e).second) {
            Problem("element " + Where(e) + " is reached twice (the tree loops or shares an element); listed once");
            return;
        }
        if (!Holds(e, sizeof(ElementHeader))) {
            Problem("element at " + Where(e) + " lies outside the module");
            return;
        }
        ElementDescription out;
        out.index = int(d_->elements.size());
        out.depth = depth;
        out.parent = parent;
        out.offset = Offset(e);
        out.kind = e->element_kind;
        out.resource_id = e->resource_id;
        out.position_x = e->position_x;
        out.position_y = e->position_y;
        out.pivot_x = e->pivot_x;
        out.pivot_y = e->pivot_y;
        out.image_flags = e->image_flags;
        if (e->element_kind > kIcon) Problem("element " + Where(e) + " is of unknown kind " + std::to_string(e->element_kind));
        if (Holds(e, RecordSize(e->element_kind, d_->generation)))
            Details(e, out);
        else
            Problem("element " + Where(e) + " runs out of the module");
        Failures(e, out);
        d_->elements.push_back(out);
        Children(e, depth, out.index, seen);
    }

    void Failures(const ElementHeader* e, ElementDescription& out) {
        if (!e->failures) return;
        out.has_failure_list = true;
        for (int i = 0; i < kMostFailureRows; ++i) {
            const FailureRecord* row = e->failures + i;
            if (!Holds(row, sizeof *row)) {
                Problem("failure list of element " + Where(e) + " runs out of the module");
                return;
            }
            if (row->failure_key == 0) return;
            out.failures.push_back({row->failure_key, row->failure_action});
        }
        Problem("failure list of element " + Where(e) + " has no end row within " + std::to_string(kMostFailureRows) +
                " rows");
    }

    void Children(const ElementHeader* e, int depth, int index, std::set<const void*>& seen) {
        if (!e->children) return;
        for (int i = 0; i < kMostChildren; ++i) {
            ElementHeader* const* slot = e->children + i;
            if (!Holds(slot, sizeof *slot)) {
                Problem("children array of element " + Where(e) + " runs out of the module");
                return;
            }
            if (!*slot) return;
            Element(*slot, depth + 1, index, seen);
        }
        Problem("children array of element " + Where(e) + " has no null end within " + std::to_string(kMostChildren) +
                " entries");
    }

    void Variable(ElementDescription& out, const char* role, const HostVariable& v) {
        if (v.token) out.variables.push_back({role, v.token});
    }

    void Details(const ElementHeader* e, ElementDescription& out) {
        switch (e->element_kind) {
        case kStaticImage:
            if (e->resource_id > 0) out.bitmaps.push_back(Bitmap(e->resource_id));
            break;
        case kNeedle: {
            auto* n = reinterpret_cast<const NeedleElement*>(e);
            if (e->resource_id > 0) out.bitmaps.push_back(Bitmap(e->resource_id));
            Variable(out, "source", n->source);
            out.callback = n->update_callback != nullptr;
            out.aux_x = n->aux_x;
            out.aux_y = n->aux_y;
            out.rate_limit = n->rate_limit;
            out.table_rows = n->table_rows;
            Table(e, n->table, n->table_rows, out);
            break;
        }
        case kSlider: {
            auto* s = reinterpret_cast<const SliderElement*>(e);
            if (e->resource_id > 0) out.bitmaps.push_back(Bitmap(e->resource_id));
            Variable(out, "x_source", s->x_source);
            Variable(out, "y_source", s->y_source);
            out.x_scale = s->x_scale;
            out.y_scale = s->y_scale;
            out.x_callback = s->x_callback != nullptr;
            out.y_callback = s->y_callback != nullptr;
            break;
        }
        case kString: {
            auto* s = reinterpret_cast<const StringElement*>(e);
            const char* roles[] = {"sources[0]", "sources[1]", "sources[2]"};
            for (int i = 0; i < 3; ++i) Variable(out, roles[i], s->sources[i]);
            out.box_width = s->box_width;
            out.box_height = s->box_height;
            out.font_name = std::string(s->font_name, strnlen(s->font_name, sizeof s->font_name));
            out.font_weight = s->font_weight;
            out.font_charset = s->font_charset;
            out.text_colour = s->text_colour;
            out.text_format = s->text_format;
            out.callback = s->update_callback != nullptr;
            break;
        }
        case kIcon: {
            auto* icon = reinterpret_cast<const IconElement*>(e);
            Variable(out, "source", icon->source);
            out.image_count = icon->image_count;
            out.select_mode = icon->select_mode;
            out.callback = icon->update_callback != nullptr;
            if (icon->image_count > kMostIconImages)
                Problem("icon " + Where(e) + " declares " + std::to_string(icon->image_count) + " images; the first " +
                        std::to_string(kMostIconImages) + " are looked for");
            for (uint32_t i = 0; i < icon->image_count && i < kMostIconImages; ++i)
                out.bitmaps.push_back(Bitmap(e->resource_id + int(i)));
            break;
        }
        default:
            break;
        }
    }

    void Table(const ElementHeader* e, const NonlinearityRow* table, uint32_t rows, ElementDescription& out) {
        if (rows == 0) return;
        if (rows > kMostTableRows)
            Problem("needle " + Where(e) + " says its table has " + std::to_string(rows) + " rows; the first " +
                    std::to_string(kMostTableRows) + " are read");
        for (uint32_t i = 0; i < rows && i < kMostTableRows; ++i) {
            if (!Holds(table + i, sizeof *table)) {
                Problem("table of needle " + Where(e) + " lies outside the module from row " + std::to_string(i));
                return;
            }
            out.table.push_back({table[i].point_x, table[i].point_y, table[i].value});
        }
    }

    const GaugeModule& module_;
    ModuleDescription* d_;
};

}  // namespace

void ReadRecords(const GaugeModule& module, ModuleDescription* description) {
    Reader reader(module, description);
    reader.Header();
    reader.Tree();
    if (module.generation() == 2) {
        const MouseArea* list = module.header()->mouse_areas;
        if (list)
            reader.Areas(list);
        else
            reader.Problem("the gauge header names no mouse-area list");
    }
}

void ReadAreaList(const GaugeModule& module, const MouseArea* list, ModuleDescription* description) {
    Reader(module, description).Areas(list);
}

}  // namespace host
