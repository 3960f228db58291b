#include "first_generation.h"

namespace {

// Read at every call: the host sees root_list in place and may rely on that.
ElementHeader* Root() { return ModuleGauge.header->root_list[0]; }

void ForEach(HostVariable* const* variables, void (*operation)(HostVariable*)) {
    for (; *variables; ++variables) operation(*variables);
}

}  // namespace

uint32_t __stdcall GaugeQuery() { return QueryElements(Root()); }

void __stdcall GaugeInstall(void* resource_handle) {
    ElementHeader* root = Root();
    InstallElements(root, resource_handle);
    // The image record exists only once InstallElements has returned.
    HostImageRecord* image = reinterpret_cast<StaticImage610*>(root)->image;
    InstallMouseAreas(ModuleGauge.mouse_areas, ModuleGauge.header, &image->width);
    RegisterMouseAreas(ModuleGauge.mouse_areas, ModuleGauge.header);
}

void __stdcall GaugeInitialize() {
    InitializeElements(Root());
    ForEach(ModuleGauge.initialized_variables, InitializeVariable);
}

void __stdcall GaugeUpdate() {
    UpdateElements(Root());
    ForEach(ModuleGauge.looked_up_variables, LookupVariable);
}

void __stdcall GaugeGenerate(uint32_t host_value) { GenerateElements(Root(), host_value); }

void __stdcall GaugeDraw() { DrawElements(Root()); }

void __stdcall GaugeKill() {
    UnregisterMouseAreas(ModuleGauge.mouse_areas, ModuleGauge.header);
    KillElements(Root());
}
