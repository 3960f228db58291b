// LUNDAR_TRIM's records as the loaded module holds them, read at raw offsets.
#include <gtest/gtest.h>

#include "loaded_module.h"

namespace {

using namespace test;

// Reaches each record through the module's own pointers, so the declaration order matters: the
// ball is found from the slot, and the slot from the loaded module.
class TrimRecords : public ::testing::Test {
protected:
    LoadedModule loaded{"LUNDAR_TRIM"};
    Raw header = loaded.header();
    Raw slot = loaded.root();
    // The word at 0x28 points to the array of children, whose first entry points to the ball.
    Raw ball = slot.at(0x28).at(0);
};

TEST_F(TrimRecords, SlotAndBall) {
    ExpectRecord(
        "TrimSlot", slot.base, 0x50,
        {Word("element_kind", 0x00, 0), Word("resource_id", 0x04, 4096), Pointer("gauge_header", 0x20, header.base),
         Word("children", 0x28, slot.u32(0x28)), Word("image_flags", 0x30, 0x1)});
    EXPECT_EQ(slot.at(0x28).ptr(0), ball.base);
    // Entries are 4 bytes wide, so a null at offset 4 means the ball is the only child.
    EXPECT_EQ(slot.at(0x28).u32(4), 0u) << "children array ends with a null";

    // The x axis is all zero, its scale included; the word at 0x5c is the
    // gap that keeps x_scale on an 8-byte offset and must stay zero too.
    ExpectRecord(
        "TrimBall", ball.base, 0xa8,
        {Word("element_kind", 0x00, 3), Word("resource_id", 0x04, 8192), Word("position_x", 0x08, 0),
         Word("position_y", 0x0c, 78), Pointer("gauge_header", 0x20, header.base), Word("image_flags", 0x30, 0x3),
         Word("x_source.token", 0x3c, 0), Word("x_callback", 0x58, 0), Word("gap", 0x5c, 0), Real("x_scale", 0x60, 0.0),
         Word("y_source.token", 0x68, 319), Word("y_callback", 0x84, 0), Real("y_scale", 0x88, 0.004775)});
}

// The list's address is taken from the service call that passes it, so the install routine has to
// run first.
TEST_F(TrimRecords, MouseAreasHandedOverByTheInstallRoutine) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Install();
    auto& calls = loaded.host.calls();
    // Stops the test here on a wrong count, before calls[1] is indexed.
    ASSERT_EQ(calls.size(), 3u);
    ASSERT_EQ(calls[1].position, 32);
    Raw areas(reinterpret_cast<void*>(uintptr_t(calls[1].args[0])));
    EXPECT_TRUE(loaded.module->Contains(areas.base));
    // Where the function lies depends on the load address, so it is only required to be inside the
    // module and is then used as its own expected value.
    uint32_t click = areas.u32(0x2c + 0x24);
    EXPECT_TRUE(loaded.module->Contains(areas.ptr(0x2c + 0x24)));
    // Four records of 0x2c bytes start at 0x00, 0x2c, 0x58 and 0x84: a parent, the slot inside it,
    // the parent's end and the list's end.
    ExpectRecord("TrimMouseAreas", areas.base, 4 * 0x2c,
                 {Word("parent.area_kind", 0x00, 1), Word("parent.cursor_kind", 0x14, uint32_t(-1)),
                  Word("parent.help_id", 0x18, 0xA02E), Word("slot.area_kind", 0x2c, 2),
                  Word("slot.box_x", 0x2c + 0x04, 0), Word("slot.box_y", 0x2c + 0x08, 0),
                  Word("slot.box_width", 0x2c + 0x0c, 64), Word("slot.box_height", 0x2c + 0x10, 225),
                  Word("slot.cursor_kind", 0x2c + 0x14, 5), Word("slot.help_id", 0x2c + 0x18, 0),
                  Word("slot.event_flags", 0x2c + 0x1c, 0x20800000), Word("slot.key_event", 0x2c + 0x20, 0),
                  Word("slot.mouse_function", 0x2c + 0x24, click), Word("slot.function_data", 0x2c + 0x28, 0),
                  Word("parent_end.area_kind", 0x58, 3), Word("parent_end.cursor_kind", 0x58 + 0x14, uint32_t(-1)),
                  Word("list_end.area_kind", 0x84, 0), Word("list_end.cursor_kind", 0x84 + 0x14, uint32_t(-1))});
}

}  // namespace
