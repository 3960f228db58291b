// The seven lifecycle routines of a first-generation (header version 610)
// gauge. Each forwards to the host's services on the gauge's root element.
#pragma once

#include "module.h"

struct FirstGenerationGauge {
    GaugeHeader* header;
    MouseArea* mouse_areas;
    HostVariable* const* initialized_variables;  // null-terminated, declaration order
    HostVariable* const* looked_up_variables;    // null-terminated, after UpdateElements
};

// Defined by the gauge.
extern const FirstGenerationGauge ModuleGauge;

uint32_t __stdcall GaugeQuery();
void __stdcall GaugeInstall(void* resource_handle);
void __stdcall GaugeInitialize();
void __stdcall GaugeUpdate();
void __stdcall GaugeGenerate(uint32_t host_value);
void __stdcall GaugeDraw();
void __stdcall GaugeKill();

// A first-generation header: its name, root list and size, and the seven
// routines above; no mouse list (the routines hand it over) and no callback.
constexpr GaugeHeader FirstGenerationHeader(char* name, ElementHeader** root_list, uint32_t size_mm) {
    return {
        .header_version = kHeaderVersion610,
        .gauge_name = name,
        .root_list = root_list,
        .query_routine = GaugeQuery,
        .install_routine = GaugeInstall,
        .initialize_routine = GaugeInitialize,
        .update_routine = GaugeUpdate,
        .generate_routine = GaugeGenerate,
        .draw_routine = GaugeDraw,
        .kill_routine = GaugeKill,
        .size_mm = size_mm,
        .mouse_areas = nullptr,
        .gauge_callback = nullptr,
    };
}

constexpr ModuleLinkage FirstGenerationLinkage(GaugeHeader* header) { return MakeLinkage(0, header); }
