/*
 * Writes a module description as one JSON object, streamed in order through a single JsonWriter.
 * Each helper gets the writer by reference and must close whatever it opened, so that the next one
 * can go on from there. The records come first; the "run" member follows, null when only the
 * records were read. Element kinds, area kinds and event flags appear both as raw numbers and as
 * names, so a reader can use either.
 */
#include "control_words.h"
#include "describe_output.h"
#include "element_kinds.h"
#include "interface_names.h"
#include "json_writer.h"
#include "simulation.h"

namespace host {

namespace {

void Point(JsonWriter& j, const char* name, int32_t x, int32_t y) {
    j.Key(name).BeginObject().Key("x").Number(x).Key("y").Number(y).EndObject();
}

void Bitmaps(JsonWriter& j, const std::vector<BitmapDescription>& bitmaps) {
    j.Key("bitmaps").BeginArray();
    for (const BitmapDescription& b : bitmaps) {
        // Size or problem, never both: found tells a reader which of the two to expect.
        j.BeginObject().Key("resource_id").Number(b.resource_id).Key("found").Bool(b.found);
        if (b.found)
            j.Key("width").Number(b.width).Key("height").Number(b.height);
        else
            j.Key("problem").Text(b.problem);
        j.EndObject();
    }
    j.EndArray();
}

void KindDetails(JsonWriter& j, const ElementDescription& e) {
    // Only these four kinds add a member, named after the kind; for another kind nothing is
    // written, so a reader has to allow for its absence.
    switch (e.kind) {
    case kNeedle:
        j.Key("needle").BeginObject().Key("callback").Bool(e.HasCallback());
        Point(j, "aux", e.aux_x, e.aux_y);
        // table_rows comes from its own field, not from the size of the table written after it.
        j.Key("rate_limit").Number(e.rate_limit).Key("table_rows").Number(e.table_rows).Key("table").BeginArray();
        for (const TableRow& r : e.table)
            j.BeginObject().Key("x").Number(r.x).Key("y").Number(r.y).Key("value").Real(r.value).EndObject();
        j.EndArray().EndObject();
        break;
    case kSlider:
        j.Key("slider").BeginObject();
        // A slider is asked for a callback per axis: 0 for x, 1 for y.
        j.Key("x").BeginObject().Key("scale").Real(e.x_scale).Key("callback").Bool(e.HasCallback(0)).EndObject();
        j.Key("y").BeginObject().Key("scale").Real(e.y_scale).Key("callback").Bool(e.HasCallback(1)).EndObject();
        j.EndObject();
        break;
    case kString:
        j.Key("string").BeginObject().Key("callback").Bool(e.HasCallback());
        j.Key("box").BeginObject().Key("width").Number(e.box_width).Key("height").Number(e.box_height).EndObject();
        j.Key("font").Text(e.font_name).Key("weight").Number(e.font_weight).Key("charset").Number(e.font_charset);
        j.Key("colour").Number(e.text_colour).Key("format").Number(e.text_format).EndObject();
        break;
    case kIcon:
        j.Key("icon").BeginObject().Key("callback").Bool(e.HasCallback()).Key("image_count").Number(e.image_count);
        j.Key("select_mode").Number(e.select_mode).EndObject();
        break;
    default: break;
    }
}

void Element(JsonWriter& j, const ElementDescription& e) {
    j.BeginObject().Key("index").Number(e.index).Key("depth").Number(e.depth).Key("parent").Number(e.parent);
    j.Key("offset").Number(e.offset).Key("kind").Text(ElementKindName(e.kind)).Key("kind_number").Number(e.kind);
    j.Key("resource_id").Number(e.resource_id);
    Point(j, "position", e.position_x, e.position_y);
    Point(j, "pivot", e.pivot_x, e.pivot_y);
    j.Key("image_flags").Number(e.image_flags);
    Bitmaps(j, e.bitmaps);
    // The key is written before the branch, so both ways must write one value. null means the
    // element has no failure list, [] that its list is empty.
    j.Key("failures");
    if (!e.has_failure_list) {
        j.Null();
    } else {
        j.BeginArray();
        for (const FailureRow& f : e.failures)
            j.BeginObject().Key("key").Number(f.key).Key("action").Number(f.action).EndObject();
        j.EndArray();
    }
    j.Key("variables").BeginArray();
    for (const VariableReference& v : e.variables)
        j.BeginObject().Key("role").Text(v.role).Key("token").Number(v.token).EndObject();
    j.EndArray();
    KindDetails(j, e);
    j.EndObject();
}

void Area(JsonWriter& j, const AreaDescription& a) {
    j.BeginObject().Key("index").Number(a.index).Key("offset").Number(a.offset);
    j.Key("kind").Text(AreaKindName(a.kind)).Key("kind_number").Number(a.kind);
    j.Key("box").BeginObject().Key("x").Number(a.box_x).Key("y").Number(a.box_y);
    j.Key("width").Number(a.box_width).Key("height").Number(a.box_height).EndObject();
    j.Key("cursor").Number(a.cursor).Key("help_id").Number(a.help_id).Key("event_flags").Number(a.event_flags);
    j.Key("takes").BeginArray();
    // Each named kind is tested on its own, so an area can take several; event_flags above keeps
    // the bits that no name covers.
    for (const ClickKind& k : ClickKinds())
        if (a.event_flags & k.flag) j.Text(k.name);
    j.EndArray();
    j.Key("key_event")
        .Number(a.key_event)
        .Key("function")
        .Bool(a.function)
        .Key("function_data")
        .Number(a.function_data);
    j.EndObject();
}

void Texts(JsonWriter& j, const char* name, const std::vector<std::string>& texts) {
    j.Key(name).BeginArray();
    for (const std::string& t : texts) j.Text(t);
    j.EndArray();
}

// Bare numbers, without the meanings the text form adds.
void Tokens(JsonWriter& j, const char* name, const std::vector<uint32_t>& tokens) {
    j.Key(name).BeginArray();
    for (uint32_t t : tokens) j.Number(t);
    j.EndArray();
}

void Click(JsonWriter& j, const AreaClick& c) {
    j.BeginObject().Key("area").Number(c.area);
    // A click that was not made has only area, clicked and why_not; a reader must look at clicked
    // before the members below.
    if (c.kind.empty()) {
        j.Key("clicked").Bool(false).Key("why_not").Text(c.not_clicked).EndObject();
        return;
    }
    j.Key("clicked").Bool(true).Key("kind").Text(c.kind);
    Point(j, "at", c.x, c.y);
    j.Key("key_events").BeginArray();
    for (const ObservedKeyEvent& e : c.key_events) {
        j.BeginObject().Key("id").Number(e.id).Key("value").Number(e.value).Key("meaning");
        // An event with no known meaning gets null rather than an empty text.
        std::string meaning = KeyEventMeaning(e.id);
        if (meaning.empty())
            j.Null();
        else
            j.Text(meaning);
        j.EndObject();
    }
    j.EndArray().Key("sounds").BeginArray();
    for (const ObservedSound& s : c.sounds)
        j.BeginObject().Key("file").Text(s.file).Key("flags").Number(s.flags).EndObject();
    j.EndArray();
    Texts(j, "faults", c.faults);
    j.Key("changes_picture").Bool(c.changes_picture);
    j.EndObject();
}

// Each child area with what one click did, in words, as the text's summary tells it.
void Controls(JsonWriter& j, const ModuleDescription& d) {
    j.Key("controls").BeginArray();
    for (const AreaDescription& a : d.areas) {
        // Other kinds of area are left out here but stay in mouse_areas, and area is the same
        // index that is written there.
        if (a.kind != kChild) continue;
        j.BeginObject().Key("area").Number(a.index);
        j.Key("box").BeginObject().Key("x").Number(a.box_x).Key("y").Number(a.box_y);
        j.Key("width").Number(a.box_width).Key("height").Number(a.box_height).EndObject();
        // The index is what ClickInWords looks up among the clicks, so an area without an entry
        // there reads "not clicked".
        j.Key("does").Text(ClickInWords(d, a.index)).EndObject();
    }
    j.EndArray();
}

}  // namespace

std::string DescriptionJson(const ModuleDescription& d) {
    JsonWriter j;
    j.BeginObject().Key("module").Text(d.path).Key("generation").Number(d.generation);
    j.Key("header_version").Number(d.header_version).Key("header_offset").Number(d.header_offset);
    j.Key("gauge_name").Text(d.gauge_name).Key("size_mm").Number(d.size_mm);
    j.Key("width").Number(d.width).Key("height").Number(d.height);
    j.Key("elements").BeginArray();
    for (const ElementDescription& e : d.elements) Element(j, e);
    j.EndArray();
    j.Key("mouse_areas").BeginObject().Key("offset");
    // The offset is optional: null means there is none to give, and records is still written, from
    // whatever d.areas holds.
    if (d.area_list_offset)
        j.Number(*d.area_list_offset);
    else
        j.Null();
    j.Key("records").BeginArray();
    for (const AreaDescription& a : d.areas) Area(j, a);
    j.EndArray().EndObject();
    Texts(j, "problems", d.problems);
    // null tells a description without a run from a run that saw nothing, which has its empty
    // arrays. This return closes the outer object itself and leaves out the members below.
    if (d.records_only) return j.Key("run").Null().EndObject().str();
    j.Key("run").BeginObject().Key("frames").Number(d.observed_frames);
    Tokens(j, "initialized_tokens", d.initialized_tokens);
    Tokens(j, "looked_up_tokens", d.looked_up_tokens);
    Texts(j, "faults", d.run_faults);
    j.Key("clicks").BeginArray();
    for (const AreaClick& c : d.clicks) Click(j, c);
    j.EndArray();
    // Both arrays are written even with no working order, unlike the text form, which then leaves
    // the second round out.
    j.Key("working_order").BeginArray();
    for (int area : d.working_order) j.Number(area);
    j.EndArray().Key("working_clicks").BeginArray();
    for (const AreaClick& c : d.working_clicks) Click(j, c);
    j.EndArray();
    Controls(j, d);
    Texts(j, "stopped", d.stopped);
    // The first call closes run, the second the whole description.
    j.EndObject();
    j.EndObject();
    return j.str();
}

}  // namespace host
