// Records a gauge module hands the panel host. The host reads them in place,
// so every size, offset, reserved word and gap below is part of the interface.
// Offsets are checked for the 32-bit target in record_layout.cpp.
#pragma once

#include <cstdint>

// Word-sized fields need 4-byte alignment only; a HostVariable's double sits
// at offset 12 with no padding before it.
#pragma pack(push, 4)

struct GaugeHeader;
struct ElementHeader;
struct HostVariable;
struct StringElement;
struct IconElement;
struct MousePoint;

using ModuleRoutine = void(__stdcall*)();
using QueryRoutine = uint32_t(__stdcall*)();
using InstallRoutine = void(__stdcall*)(void* resource_handle);
using PlainRoutine = void(__stdcall*)();
using GenerateRoutine = void(__stdcall*)(uint32_t host_value);
using GaugeCallback = void(__stdcall*)(void* first, int32_t service, void* third);
using VariableCallback = double(__stdcall*)(HostVariable* source);
using StringCallback = double(__stdcall*)(StringElement* element);
using IconCallback = double(__stdcall*)(IconElement* element);
using MouseFunction = int32_t(__stdcall*)(MousePoint* point, uint32_t click_kind);

// The services the host asks of a second-generation gauge through its callback.
constexpr int32_t kServiceUpdate = 6;
constexpr int32_t kServiceReset = 10;

enum ElementKind : uint32_t {
    kStaticImage = 0,
    kNeedle = 1,
    kString = 2,
    kSlider = 3,
    kIcon = 4,
};

enum AreaKind : uint32_t {
    kListEnd = 0,
    kParent = 1,
    kChild = 2,
    kParentEnd = 3,
};

constexpr uint32_t kHiddenFlag = 0x40000000;
constexpr uint32_t kRefreshFlag = 0x4;

struct HostVariable {
    uint32_t token;  // 0 = no variable
    uint8_t host_work_04[8];
    double value;  // BCD-coded variables carry their word in the low 32 bits
    uint8_t host_work_14[8];
};

struct FailureRecord {
    uint32_t failure_key;  // 0 ends the list
    uint32_t failure_action;
    uint32_t reserved_08;
};

struct ElementHeader {
    uint32_t element_kind;
    int32_t resource_id;
    int32_t position_x;
    int32_t position_y;
    uint8_t host_work_10[8];
    int32_t pivot_x;
    int32_t pivot_y;
    GaugeHeader* gauge_header;
    uint32_t reserved_24;
    ElementHeader** children;  // null-terminated; 0 = none
    FailureRecord* failures;   // 0 = none
    uint32_t image_flags;
    uint32_t reserved_34;
    uint32_t reserved_38;
};

// What InstallElements hangs on a static image: words 1 and 2 are the size.
struct HostImageRecord {
    uint32_t host_word_00;
    int32_t width;
    int32_t height;
};

struct StaticImage610 {
    ElementHeader header;
    HostImageRecord* image;
    uint8_t host_work_40[16];
};

struct StaticImage800 {
    ElementHeader header;
    HostImageRecord* image;
    uint8_t host_work_40[32];
};

struct NonlinearityRow {
    int32_t point_x;
    int32_t point_y;
    double value;
    uint8_t host_work_10[8];
};

struct NeedleElement {
    ElementHeader header;
    HostVariable source;
    VariableCallback update_callback;
    uint32_t reserved_5c;
    uint32_t reserved_60[2];
    int32_t aux_x;
    int32_t aux_y;
    NonlinearityRow* table;
    uint32_t table_rows;
    int32_t rate_limit;
    uint8_t host_work_7c[100];
};

struct SliderElement {
    ElementHeader header;
    HostVariable x_source;
    VariableCallback x_callback;
    uint32_t reserved_5c;  // keeps x_scale on an 8-byte offset
    double x_scale;
    HostVariable y_source;
    VariableCallback y_callback;
    double y_scale;
    uint8_t host_work_90[24];
};

struct StringElement {
    ElementHeader header;
    HostVariable sources[3];
    uint8_t host_work_90[40];
    char* text;  // the host's buffer
    uint32_t reserved_bc;
    int32_t box_width;
    int32_t box_height;
    uint32_t reserved_c8[2];
    uint32_t text_colour;  // 0x00BBGGRR
    uint32_t reserved_d4;
    uint32_t reserved_d8;
    uint8_t host_work_dc[28];
    char font_name[32];
    int32_t font_weight;
    uint32_t font_charset;
    uint32_t reserved_120;
    uint32_t text_format;
    uint32_t reserved_128[4];
    StringCallback update_callback;
    uint32_t reserved_13c[2];
};

struct IconElement {
    ElementHeader header;
    HostVariable source;
    uint32_t reserved_58;
    uint32_t select_mode;
    uint32_t reserved_60[4];
    uint32_t image_count;
    uint8_t host_work_74[16];
    IconCallback update_callback;
    uint32_t reserved_88;
};

struct MousePoint {
    int32_t x;
    int32_t y;
};

struct MouseArea {
    uint32_t area_kind;
    int32_t box_x;
    int32_t box_y;
    int32_t box_width;
    int32_t box_height;
    int32_t cursor_kind;  // -1 = none
    uint32_t help_id;
    uint32_t event_flags;
    uint32_t key_event;
    MouseFunction mouse_function;
    uint32_t function_data;
};

struct GaugeHeader {
    uint32_t header_version;
    const char* gauge_name;
    ElementHeader** root_list;  // one entry: the root static image
    QueryRoutine query_routine;
    InstallRoutine install_routine;
    PlainRoutine initialize_routine;
    PlainRoutine update_routine;
    GenerateRoutine generate_routine;
    PlainRoutine draw_routine;
    PlainRoutine kill_routine;
    uint32_t reserved_28;
    uint32_t size_mm;
    uint32_t reserved_30[8];
    MouseArea* mouse_areas;
    GaugeCallback gauge_callback;
};

// The second generation keeps the same layout and zeroes it up to 0xC4.
struct GaugeHeader800 {
    GaugeHeader header;
    uint8_t zero_tail[0xC4 - 0x58];
};

struct ModuleLinkage {
    uint32_t module_id;
    ModuleRoutine module_init;
    ModuleRoutine module_deinit;
    uint32_t module_flags;
    uint32_t module_priority;
    uint32_t module_version;
    GaugeHeader* gauge_headers[2];  // the one gauge, then null
};

struct HostServices;

struct ImportTableRecord {
    uint32_t import_id;
    HostServices* services;  // stored by the host before any gauge routine runs
    uint32_t end_id;
    uint32_t end_pointer;
};

#pragma pack(pop)

constexpr uint32_t kModuleId = 0x13;
constexpr uint32_t kImportId = 0x0F;
constexpr uint32_t kHeaderVersion610 = 0x262;
constexpr uint32_t kHeaderVersion800 = 0x320;

// Kinds of click, as the bits a mouse area's event_flags must hold to take them.
constexpr uint32_t kLeftClick = 0x20000000;
constexpr uint32_t kRightClick = 0x80000000;
constexpr uint32_t kMiddleClick = 0x40000000;
constexpr uint32_t kLeftDrag = 0x00800000;
