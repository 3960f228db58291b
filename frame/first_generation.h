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

constexpr ModuleLinkage FirstGenerationLinkage(GaugeHeader* header) { return MakeLinkage(0, header); }
