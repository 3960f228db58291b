// What panelhost --describe tells of a gauge module: what its records say,
// read as the host reads them, and what a short standard run observes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "module_records.h"
#include "records.h"

namespace host {

struct BitmapDescription {
    int resource_id = 0;
    bool found = false;
    int width = 0, height = 0;
    std::string problem;  // why it is not drawn, when not found
};

struct VariableReference {
    std::string role;  // "source", "x_source", "y_source", "sources[1]"...
    uint32_t token = 0;
};

struct ElementDescription {
    int index = 0;        // in drawing order, the root 0
    int depth = 0;        // the root 0, its children 1...
    int parent = -1;      // index of the element whose children array holds it
    uint32_t offset = 0;  // from the module's load address
    uint32_t kind = 0;
    int32_t resource_id = 0;
    int32_t position_x = 0, position_y = 0;
    int32_t pivot_x = 0, pivot_y = 0;
    uint32_t image_flags = 0;
    bool has_failure_list = false;
    std::vector<FailureRow> failures;          // without the end row
    std::vector<BitmapDescription> bitmaps;    // icons: one per image; others: none or one
    std::vector<VariableReference> variables;  // every non-zero token it names
    // Whether it has each callback its kind has, in the kinds table's order
    // (element_kinds.h): a slider's x then y, any other kind's one.
    std::vector<bool> callbacks;
    bool HasCallback(size_t i = 0) const { return i < callbacks.size() && callbacks[i]; }
    // Needles
    std::vector<TableRow> table;
    uint32_t table_rows = 0;  // as the record says; `table` holds those that could be read
    int32_t aux_x = 0, aux_y = 0, rate_limit = 0;
    // Sliders
    double x_scale = 0, y_scale = 0;
    // Strings
    int32_t box_width = 0, box_height = 0;
    std::string font_name;
    int32_t font_weight = 0;
    uint32_t font_charset = 0, text_colour = 0, text_format = 0;
    // Icons
    uint32_t image_count = 0, select_mode = 0;
};

struct AreaDescription {
    int index = 0;  // position in the list, the first record 0
    uint32_t offset = 0;
    uint32_t kind = 0;
    int32_t box_x = 0, box_y = 0, box_width = 0, box_height = 0;
    int32_t cursor = 0;
    uint32_t help_id = 0, event_flags = 0, key_event = 0, function_data = 0;
    bool function = false;
};

struct ObservedKeyEvent {
    uint32_t id = 0;
    int32_t value = 0;
};

struct ObservedSound {
    std::string file;
    uint32_t flags = 0;
};

// One click on a child area in a freshly started gauge, or in one whose
// working order was clicked first.
struct AreaClick {
    int area = 0;             // its list position
    std::string kind;         // "left", "right", "middle", "drag"; "" when not clicked
    int x = 0, y = 0;         // where, in gauge pixels
    std::string not_clicked;  // why it was not clicked, when it was not
    std::vector<ObservedKeyEvent> key_events;
    std::vector<ObservedSound> sounds;
    std::vector<std::string> faults;
    // The gauge drawn after the click and a frame differs from the gauge
    // drawn after a frame without it: the click changed the gauge's own state.
    bool changes_picture = false;
    bool SentSomething() const { return !key_events.empty() || !sounds.empty(); }
};

struct ModuleDescription {
    std::string path;
    int generation = 0;
    uint32_t header_version = 0;
    uint32_t header_offset = 0;
    std::string gauge_name;
    uint32_t size_mm = 0;
    int width = 0, height = 0;  // of the background bitmap: the gauge's pixels
    std::vector<ElementDescription> elements;
    // First generation: the list the install routine hands over, if it does.
    std::optional<uint32_t> area_list_offset;
    std::vector<AreaDescription> areas;
    // Records the describer could not follow (a pointer outside the module,
    // a list without its end...), each told once.
    std::vector<std::string> problems;

    // Read from the file alone (--records-only): nothing below was observed.
    bool records_only = false;
    int observed_frames = 0;
    std::vector<uint32_t> initialized_tokens;  // in the order first asked for
    std::vector<uint32_t> looked_up_tokens;
    std::vector<std::string> run_faults;
    std::vector<AreaClick> clicks;
    // Areas clicked first (each followed by a frame) that make other areas
    // do more than as loaded: a power switch, or a mode knob turned to ON.
    // One control, once or more; empty when none does. Then each child area
    // clicked once after them.
    std::vector<int> working_order;
    std::vector<AreaClick> working_clicks;
    // What the host said of the gauge when it stopped it (a fault, a hang,
    // a call that would have ended the process), and of what went wrong in
    // its unloading or what it left running then, as panelhost says it.
    std::vector<std::string> stopped;
    // The gauge was stopped in one of the runs, or a run left memory taken
    // for good: it is clicked no more. Other trouble in an unloading alone
    // leaves the next runs to click it afresh.
    bool halted = false;
};

}  // namespace host
