// What every module shares: the exported records, the module routines, the
// services as the module calls them, the click and the real-to-integer rule.
//
// Every module-level record and cell is declared constinit: the entry point
// is DllMain itself and no C runtime start-up runs, so a record that needed a
// dynamic initialiser would load as zeros; constinit makes that a compile error.
#pragma once

#include "host_services.h"

extern "C" ImportTableRecord ImportTable;
// Each gauge defines it with FirstGenerationLinkage or SecondGenerationLinkage.
extern "C" ModuleLinkage Linkage;

void __stdcall module_init();
void __stdcall module_deinit();

constexpr ModuleLinkage MakeLinkage(uint32_t module_version, GaugeHeader* header) {
    return {
        .module_id = kModuleId,
        .module_init = module_init,
        .module_deinit = module_deinit,
        .module_flags = 0,
        .module_priority = 0,
        .module_version = module_version,
        .gauge_headers = {header, nullptr},
    };
}

// Truncation toward zero. NaN, infinities and values outside the 32-bit range
// give INT32_MIN, as the x86 conversion instruction does, instead of the
// undefined behaviour of a plain cast.
int32_t TruncateToInt32(double value);

// The low 32 bits of a variable's value, where BCD-coded variables keep their word.
uint32_t LowWord(const HostVariable& variable);

// "sound\click.wav", asynchronously; the result is ignored. Linked into
// second-generation modules only (frame/click_sound.cpp).
void ClickSound();

// Read through a volatile access so that no call ever reuses a stale table.
inline HostServices* Services() { return *static_cast<HostServices* volatile*>(&ImportTable.services); }

inline uint32_t QueryElements(ElementHeader* root) { return Services()->query_elements(root); }
inline void InstallElements(ElementHeader* root, void* handle) { Services()->install_elements(root, handle); }
inline void InitializeElements(ElementHeader* root) { Services()->initialize_elements(root); }
inline void UpdateElements(ElementHeader* root) { Services()->update_elements(root); }
inline void GenerateElements(ElementHeader* root, uint32_t value) { Services()->generate_elements(root, value); }
inline void DrawElements(ElementHeader* root) { Services()->draw_elements(root); }
inline void KillElements(ElementHeader* root) { Services()->kill_elements(root); }
inline void InstallMouseAreas(MouseArea* list, GaugeHeader* header, int32_t* size_pair) {
    Services()->install_mouse_areas(list, header, size_pair);
}
inline void RegisterMouseAreas(MouseArea* list, GaugeHeader* header) { Services()->register_mouse_areas(list, header); }
inline void UnregisterMouseAreas(MouseArea* list, GaugeHeader* header) {
    Services()->unregister_mouse_areas(list, header);
}
inline void SendKeyEvent(uint32_t key_event, int32_t value) { Services()->send_key_event(key_event, value); }
inline void InitializeVariable(HostVariable* variable) { Services()->initialize_variable(variable); }
inline void LookupVariable(HostVariable* variable) { Services()->lookup_variable(variable); }
