// The host's services table: an array of stdcall routine pointers, each
// operation named by its position (byte offset 4 x position). The module
// reaches it only through ImportTable, read anew at every call.
#pragma once

#include "records.h"

#pragma pack(push, 4)

struct HostServices {
    void* positions_0_to_23[24];
    uint32_t(__stdcall* query_elements)(ElementHeader* root);                       // 24
    void(__stdcall* install_elements)(ElementHeader* root, void* resource_handle);  // 25
    void(__stdcall* initialize_elements)(ElementHeader* root);                      // 26
    void(__stdcall* update_elements)(ElementHeader* root);                          // 27
    void(__stdcall* generate_elements)(ElementHeader* root, uint32_t host_value);   // 28
    void(__stdcall* draw_elements)(ElementHeader* root);                            // 29
    void* position_30;
    void(__stdcall* kill_elements)(ElementHeader* root);  // 31
    void(__stdcall* install_mouse_areas)(MouseArea* list, GaugeHeader* header,
                                         int32_t* size_pair);                       // 32
    void(__stdcall* register_mouse_areas)(MouseArea* list, GaugeHeader* header);    // 33
    void(__stdcall* unregister_mouse_areas)(MouseArea* list, GaugeHeader* header);  // 34
    void* position_35;
    void(__stdcall* send_key_event)(uint32_t key_event, int32_t value);  // 36
    void* position_37;
    void(__stdcall* initialize_variable)(HostVariable* variable);  // 38
    void* position_39;
    void(__stdcall* lookup_variable)(HostVariable* variable);  // 40
};

#pragma pack(pop)

constexpr int kHostServicePositions = 41;
