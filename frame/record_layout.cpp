// Compile-time layout checks for the 32-bit target: one line per field.
#include <cstddef>

#include "host_services.h"

// The total size catches padding after the last field, which offsets alone miss; #type names the
// record in the error.
#define CHECK_SIZE(type, size) static_assert(sizeof(type) == (size), #type " size")
// Offset and width together pin both ends of a field: token at 0x00 plus 4 bytes gives 0x04, where
// host_work_04 must start. A shifted field would otherwise build without complaint.
#define CHECK_FIELD(type, field, offset, size) \
    static_assert(offsetof(type, field) == (offset) && sizeof(type::field) == (size), #type "." #field)

// Pointers sit inside these records, so 8-byte ones would shift what follows them: behind
// gauge_header, ElementHeader's reserved_24 would move from 0x24 to 0x28.
static_assert(sizeof(void*) == 4, "gauge modules are 32-bit");

// The 4-byte packing shows here: 4 + 8 puts value at 0x0c, not a multiple of 8. With 8-byte
// alignment it would move to 0x10 and the record would grow to 0x20, shifting what follows it in
// the elements.
CHECK_SIZE(HostVariable, 0x1c);
CHECK_FIELD(HostVariable, token, 0x00, 4);
CHECK_FIELD(HostVariable, host_work_04, 0x04, 8);
CHECK_FIELD(HostVariable, value, 0x0c, 8);
CHECK_FIELD(HostVariable, host_work_14, 0x14, 8);

// Failure lists are arrays, so 0x0c is also the step between entries.
CHECK_SIZE(FailureRecord, 0x0c);
CHECK_FIELD(FailureRecord, failure_key, 0x00, 4);
CHECK_FIELD(FailureRecord, failure_action, 0x04, 4);
CHECK_FIELD(FailureRecord, reserved_08, 0x08, 4);

// Fifteen words, 15 x 4 = 0x3c, open each element record at offset 0, so a pointer to the header
// is also a pointer to the element. A word added here would shift the rest of them.
CHECK_SIZE(ElementHeader, 0x3c);
CHECK_FIELD(ElementHeader, element_kind, 0x00, 4);
CHECK_FIELD(ElementHeader, resource_id, 0x04, 4);
CHECK_FIELD(ElementHeader, position_x, 0x08, 4);
CHECK_FIELD(ElementHeader, position_y, 0x0c, 4);
CHECK_FIELD(ElementHeader, host_work_10, 0x10, 8);
CHECK_FIELD(ElementHeader, pivot_x, 0x18, 4);
CHECK_FIELD(ElementHeader, pivot_y, 0x1c, 4);
CHECK_FIELD(ElementHeader, gauge_header, 0x20, 4);
CHECK_FIELD(ElementHeader, reserved_24, 0x24, 4);
CHECK_FIELD(ElementHeader, children, 0x28, 4);
CHECK_FIELD(ElementHeader, failures, 0x2c, 4);
CHECK_FIELD(ElementHeader, image_flags, 0x30, 4);
CHECK_FIELD(ElementHeader, reserved_34, 0x34, 4);
CHECK_FIELD(ElementHeader, reserved_38, 0x38, 4);

// GaugeInstall passes the address of width as a pair of integers, so height must follow in the
// very next word.
CHECK_SIZE(HostImageRecord, 0x0c);
CHECK_FIELD(HostImageRecord, host_word_00, 0x00, 4);
CHECK_FIELD(HostImageRecord, width, 0x04, 4);
CHECK_FIELD(HostImageRecord, height, 0x08, 4);

// GaugeInstall casts the root header to this type and reads image at 0x3c, straight after the
// header.
CHECK_SIZE(StaticImage610, 0x50);
CHECK_FIELD(StaticImage610, header, 0x00, 0x3c);
CHECK_FIELD(StaticImage610, image, 0x3c, 4);
CHECK_FIELD(StaticImage610, host_work_40, 0x40, 16);

CHECK_SIZE(StaticImage800, 0x60);
CHECK_FIELD(StaticImage800, header, 0x00, 0x3c);
CHECK_FIELD(StaticImage800, image, 0x3c, 4);
CHECK_FIELD(StaticImage800, host_work_40, 0x40, 32);

// Rows lie in one array, so the work bytes count in the step: row 2 starts at 2 x 0x18 = 0x30.
CHECK_SIZE(NonlinearityRow, 0x18);
CHECK_FIELD(NonlinearityRow, point_x, 0x00, 4);
CHECK_FIELD(NonlinearityRow, point_y, 0x04, 4);
CHECK_FIELD(NonlinearityRow, value, 0x08, 8);
CHECK_FIELD(NonlinearityRow, host_work_10, 0x10, 8);

CHECK_SIZE(NeedleElement, 0xe0);
CHECK_FIELD(NeedleElement, header, 0x00, 0x3c);
CHECK_FIELD(NeedleElement, source, 0x3c, 0x1c);
CHECK_FIELD(NeedleElement, update_callback, 0x58, 4);
CHECK_FIELD(NeedleElement, reserved_5c, 0x5c, 4);
CHECK_FIELD(NeedleElement, reserved_60, 0x60, 8);
CHECK_FIELD(NeedleElement, aux_x, 0x68, 4);
CHECK_FIELD(NeedleElement, aux_y, 0x6c, 4);
CHECK_FIELD(NeedleElement, table, 0x70, 4);
CHECK_FIELD(NeedleElement, table_rows, 0x74, 4);
CHECK_FIELD(NeedleElement, rate_limit, 0x78, 4);
CHECK_FIELD(NeedleElement, host_work_7c, 0x7c, 100);

// The y half needs no filler: y_source ends at 0x84 and y_callback at 0x88, already a multiple of
// 8 for y_scale.
CHECK_SIZE(SliderElement, 0xa8);
CHECK_FIELD(SliderElement, header, 0x00, 0x3c);
CHECK_FIELD(SliderElement, x_source, 0x3c, 0x1c);
CHECK_FIELD(SliderElement, x_callback, 0x58, 4);
CHECK_FIELD(SliderElement, reserved_5c, 0x5c, 4);
CHECK_FIELD(SliderElement, x_scale, 0x60, 8);
CHECK_FIELD(SliderElement, y_source, 0x68, 0x1c);
CHECK_FIELD(SliderElement, y_callback, 0x84, 4);
CHECK_FIELD(SliderElement, y_scale, 0x88, 8);
CHECK_FIELD(SliderElement, host_work_90, 0x90, 24);

// Three variables take 3 x 0x1c = 0x54 bytes, which puts host_work_90 at 0x90. The total, 0x144,
// is a multiple of 4 but not of 8, so it depends on the packing.
CHECK_SIZE(StringElement, 0x144);
CHECK_FIELD(StringElement, header, 0x00, 0x3c);
CHECK_FIELD(StringElement, sources, 0x3c, 3 * 0x1c);
CHECK_FIELD(StringElement, host_work_90, 0x90, 40);
CHECK_FIELD(StringElement, text, 0xb8, 4);
CHECK_FIELD(StringElement, reserved_bc, 0xbc, 4);
CHECK_FIELD(StringElement, box_width, 0xc0, 4);
CHECK_FIELD(StringElement, box_height, 0xc4, 4);
CHECK_FIELD(StringElement, reserved_c8, 0xc8, 8);
CHECK_FIELD(StringElement, text_colour, 0xd0, 4);
CHECK_FIELD(StringElement, reserved_d4, 0xd4, 4);
CHECK_FIELD(StringElement, reserved_d8, 0xd8, 4);
CHECK_FIELD(StringElement, host_work_dc, 0xdc, 28);
CHECK_FIELD(StringElement, font_name, 0xf8, 32);
CHECK_FIELD(StringElement, font_weight, 0x118, 4);
CHECK_FIELD(StringElement, font_charset, 0x11c, 4);
CHECK_FIELD(StringElement, reserved_120, 0x120, 4);
CHECK_FIELD(StringElement, text_format, 0x124, 4);
CHECK_FIELD(StringElement, reserved_128, 0x128, 16);
CHECK_FIELD(StringElement, update_callback, 0x138, 4);
CHECK_FIELD(StringElement, reserved_13c, 0x13c, 8);

// The callback sits at 0x84 here but at 0x58 in a needle and 0x138 in a string, so its place
// depends on the element kind.
CHECK_SIZE(IconElement, 0x8c);
CHECK_FIELD(IconElement, header, 0x00, 0x3c);
CHECK_FIELD(IconElement, source, 0x3c, 0x1c);
CHECK_FIELD(IconElement, reserved_58, 0x58, 4);
CHECK_FIELD(IconElement, select_mode, 0x5c, 4);
CHECK_FIELD(IconElement, reserved_60, 0x60, 16);
CHECK_FIELD(IconElement, image_count, 0x70, 4);
CHECK_FIELD(IconElement, host_work_74, 0x74, 16);
CHECK_FIELD(IconElement, update_callback, 0x84, 4);
CHECK_FIELD(IconElement, reserved_88, 0x88, 4);

CHECK_SIZE(MousePoint, 8);
CHECK_FIELD(MousePoint, x, 0x00, 4);
CHECK_FIELD(MousePoint, y, 0x04, 4);

CHECK_SIZE(MouseArea, 0x2c);
CHECK_FIELD(MouseArea, area_kind, 0x00, 4);
CHECK_FIELD(MouseArea, box_x, 0x04, 4);
CHECK_FIELD(MouseArea, box_y, 0x08, 4);
CHECK_FIELD(MouseArea, box_width, 0x0c, 4);
CHECK_FIELD(MouseArea, box_height, 0x10, 4);
CHECK_FIELD(MouseArea, cursor_kind, 0x14, 4);
CHECK_FIELD(MouseArea, help_id, 0x18, 4);
CHECK_FIELD(MouseArea, event_flags, 0x1c, 4);
CHECK_FIELD(MouseArea, key_event, 0x20, 4);
CHECK_FIELD(MouseArea, mouse_function, 0x24, 4);
CHECK_FIELD(MouseArea, function_data, 0x28, 4);

// Eight reserved words from 0x30 put mouse_areas at 0x30 + 0x20 = 0x50; dropping one would shift
// both last fields.
CHECK_SIZE(GaugeHeader, 0x58);
CHECK_FIELD(GaugeHeader, header_version, 0x00, 4);
CHECK_FIELD(GaugeHeader, gauge_name, 0x04, 4);
CHECK_FIELD(GaugeHeader, root_list, 0x08, 4);
CHECK_FIELD(GaugeHeader, query_routine, 0x0c, 4);
CHECK_FIELD(GaugeHeader, install_routine, 0x10, 4);
CHECK_FIELD(GaugeHeader, initialize_routine, 0x14, 4);
CHECK_FIELD(GaugeHeader, update_routine, 0x18, 4);
CHECK_FIELD(GaugeHeader, generate_routine, 0x1c, 4);
CHECK_FIELD(GaugeHeader, draw_routine, 0x20, 4);
CHECK_FIELD(GaugeHeader, kill_routine, 0x24, 4);
CHECK_FIELD(GaugeHeader, reserved_28, 0x28, 4);
CHECK_FIELD(GaugeHeader, size_mm, 0x2c, 4);
CHECK_FIELD(GaugeHeader, reserved_30, 0x30, 32);
CHECK_FIELD(GaugeHeader, mouse_areas, 0x50, 4);
CHECK_FIELD(GaugeHeader, gauge_callback, 0x54, 4);

// The tail is 0xc4 - 0x58 = 0x6c bytes. The plain header stays at offset 0, so its address is also
// that of the whole record.
CHECK_SIZE(GaugeHeader800, 0xc4);
CHECK_FIELD(GaugeHeader800, header, 0x00, 0x58);
CHECK_FIELD(GaugeHeader800, zero_tail, 0x58, 0x6c);

CHECK_SIZE(ModuleLinkage, 0x20);
CHECK_FIELD(ModuleLinkage, module_id, 0x00, 4);
CHECK_FIELD(ModuleLinkage, module_init, 0x04, 4);
CHECK_FIELD(ModuleLinkage, module_deinit, 0x08, 4);
CHECK_FIELD(ModuleLinkage, module_flags, 0x0c, 4);
CHECK_FIELD(ModuleLinkage, module_priority, 0x10, 4);
CHECK_FIELD(ModuleLinkage, module_version, 0x14, 4);
CHECK_FIELD(ModuleLinkage, gauge_headers, 0x18, 8);

CHECK_SIZE(ImportTableRecord, 0x10);
CHECK_FIELD(ImportTableRecord, import_id, 0x00, 4);
CHECK_FIELD(ImportTableRecord, services, 0x04, 4);
CHECK_FIELD(ImportTableRecord, end_id, 0x08, 4);
CHECK_FIELD(ImportTableRecord, end_pointer, 0x0c, 4);

CHECK_SIZE(HostServices, 41 * 4);
CHECK_FIELD(HostServices, query_elements, 24 * 4, 4);
CHECK_FIELD(HostServices, install_elements, 25 * 4, 4);
CHECK_FIELD(HostServices, initialize_elements, 26 * 4, 4);
CHECK_FIELD(HostServices, update_elements, 27 * 4, 4);
CHECK_FIELD(HostServices, generate_elements, 28 * 4, 4);
CHECK_FIELD(HostServices, draw_elements, 29 * 4, 4);
// Position 30 has no named routine, but its placeholder must stay: without it kill_elements would
// be read from byte 120 instead of 124, and the call would go through the wrong slot.
CHECK_FIELD(HostServices, kill_elements, 31 * 4, 4);
CHECK_FIELD(HostServices, install_mouse_areas, 32 * 4, 4);
CHECK_FIELD(HostServices, register_mouse_areas, 33 * 4, 4);
CHECK_FIELD(HostServices, unregister_mouse_areas, 34 * 4, 4);
CHECK_FIELD(HostServices, send_key_event, 36 * 4, 4);
CHECK_FIELD(HostServices, initialize_variable, 38 * 4, 4);
CHECK_FIELD(HostServices, lookup_variable, 40 * 4, 4);
