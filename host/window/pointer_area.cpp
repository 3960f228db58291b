/*
 * Formats one mouse area as display text, spelling out its event flags as click names.
 */
#include "pointer_area.h"

#include <cstdio>

#include "interface_names.h"

namespace panelwindow {

std::string ClickKinds(uint32_t event_flags) {
    std::string kinds = host::ClickKindNames(event_flags, ", ");
    return kinds.empty() ? "none" : kinds;
}

std::string DescribeArea(const std::string& gauge, int position, const MouseArea& area) {
    char text[256];
    // Only -1 means no cursor, so kind 0 still prints as "cursor 0".
    std::string cursor = area.cursor_kind == -1 ? "no cursor" : "cursor " + std::to_string(area.cursor_kind);
    char help[32] = "no help id";
    // A zero id keeps the initial text.
    if (area.help_id) std::snprintf(help, sizeof help, "help id 0x%X", unsigned(area.help_id));
    // snprintf stops at the buffer's end, so a very long gauge name costs the last line its tail.
    std::snprintf(text, sizeof text,
                  "Under the pointer: %s area %d\r\nbox %d,%d %d x %d, %s, %s\r\nevent flags 0x%08X (%s)",
                  gauge.c_str(), position, int(area.box_x), int(area.box_y), int(area.box_width), int(area.box_height),
                  cursor.c_str(), help, unsigned(area.event_flags), ClickKinds(area.event_flags).c_str());
    return text;
}

}  // namespace panelwindow
