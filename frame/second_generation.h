// The service convention of a second-generation (header version 800) gauge:
// service 6 looks up the stand-alone variables and recomputes the state,
// the first service 10 zeroes the state cells; every other number is ignored.
#pragma once

#include "face_geometry.h"
#include "module.h"

struct SecondGenerationGauge {
    HostVariable* const* standalone_variables;  // null-terminated, declaration order
    int32_t* const* state_cells;                // null-terminated, in the order they are cleared
    void (*recompute)();                        // the gauge's own service-6 step
};

// Set by the first service 10 and never cleared while the module is loaded.
extern int32_t ResetDone;

void HandleGaugeService(const SecondGenerationGauge& gauge, int32_t service);

// What every second-generation element of these gauges has alike: no pivot,
// image_flags 0x83, and a failure list of its own.
constexpr uint32_t kSecondGenerationImageFlags = 0x83;

constexpr ElementHeader SecondGenerationElement(ElementKind kind, int32_t resource_id, Point position,
                                                GaugeHeader* header, ElementHeader** children,
                                                FailureRecord* failures) {
    return {
        .element_kind = kind,
        .resource_id = resource_id,
        .position_x = position.x,
        .position_y = position.y,
        .pivot_x = 0,
        .pivot_y = 0,
        .gauge_header = header,
        .children = children,
        .failures = failures,
        .image_flags = kSecondGenerationImageFlags,
    };
}

// An icon whose picture its callback picks; its source names no variable.
constexpr IconElement SecondGenerationIcon(ElementHeader header, uint32_t image_count, IconCallback update) {
    return {
        .header = header,
        .source = {.token = 0},
        .select_mode = 3,
        .image_count = image_count,
        .update_callback = update,
    };
}

// A child mouse area that takes left clicks (event flags 0x20000000).
constexpr MouseArea LeftClickArea(Box box, int32_t cursor_kind, MouseFunction function) {
    return {
        .area_kind = kChild,
        .box_x = box.x,
        .box_y = box.y,
        .box_width = box.width,
        .box_height = box.height,
        .cursor_kind = cursor_kind,
        .help_id = 0,
        .event_flags = 0x20000000,
        .key_event = 0,
        .mouse_function = function,
        .function_data = 0,
    };
}

// A second-generation header: no routines; the host takes the element tree
// and the mouse areas from it and calls the gauge callback. Zero to 0xC4.
constexpr GaugeHeader800 SecondGenerationHeader(char* name, ElementHeader** root_list, uint32_t size_mm,
                                                MouseArea* mouse_areas, GaugeCallback callback) {
    return {
        .header =
            {
                .header_version = kHeaderVersion800,
                .gauge_name = name,
                .root_list = root_list,
                .query_routine = nullptr,
                .install_routine = nullptr,
                .initialize_routine = nullptr,
                .update_routine = nullptr,
                .generate_routine = nullptr,
                .draw_routine = nullptr,
                .kill_routine = nullptr,
                .size_mm = size_mm,
                .mouse_areas = mouse_areas,
                .gauge_callback = callback,
            },
    };
}

constexpr ModuleLinkage SecondGenerationLinkage(GaugeHeader* header) { return MakeLinkage(0x800, header); }
