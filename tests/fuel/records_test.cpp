// KAVORN_FUEL's records as the loaded module holds them, read at raw offsets.
#include <gtest/gtest.h>

#include "loaded_module.h"

namespace {

using namespace test;

// Compares the module's static records with expected values at fixed byte offsets, following the
// pointers stored in them: the root dial leads to its child array, and that to the needle. The
// first two tests need only the loaded module. The others place a gauge on the host, either to
// find records through the arguments of logged service calls or to click across its face.
class FuelRecords : public ::testing::Test {
protected:
    LoadedModule loaded{"KAVORN_FUEL"};
    Raw header = loaded.header();
    Raw dial = loaded.root();
    Raw needle = dial.at(0x28).at(0);
};

TEST_F(FuelRecords, DialAndNeedleShareOneFailureList) {
    // The children and failures addresses have no fixed value, so each is expected to equal itself
    // here and is checked by separate assertions below.
    ExpectRecord("FuelDial", dial.base, 0x50,
                 {Word("element_kind", 0x00, 0), Word("resource_id", 0x04, 255),
                  Pointer("gauge_header", 0x20, header.base), Word("children", 0x28, dial.u32(0x28)),
                  Word("failures", 0x2c, dial.u32(0x2c)), Word("image_flags", 0x30, 0x4001)});
    EXPECT_EQ(dial.at(0x28).ptr(0), needle.base);
    EXPECT_EQ(dial.at(0x28).u32(4), 0u) << "children array ends with a null";

    // Expecting the dial's own failures address in the needle is what proves the list is shared.
    ExpectRecord("FuelNeedle", needle.base, 0xe0,
                 {Word("element_kind", 0x00, 1), Word("resource_id", 0x04, 4096), Word("position_x", 0x08, 150),
                  Word("position_y", 0x0c, 150), Word("pivot_x", 0x18, 10), Word("pivot_y", 0x1c, 10),
                  Pointer("gauge_header", 0x20, header.base), Word("failures", 0x2c, dial.u32(0x2c)),
                  Word("image_flags", 0x30, 0x4003), Word("source.token", 0x3c, 305),
                  Word("update_callback", 0x58, needle.u32(0x58)), Word("aux_x", 0x68, 129), Word("aux_y", 0x6c, 16),
                  Word("table", 0x70, needle.u32(0x70)), Word("table_rows", 0x74, 2), Word("rate_limit", 0x78, 6)});
    EXPECT_TRUE(loaded.module->Contains(needle.ptr(0x58)));
    EXPECT_TRUE(loaded.module->Contains(dial.ptr(0x2c)));

    // The size covers three 12-byte entries: two with keys, then a last one for which no field is
    // named.
    ExpectRecord("FuelFailures", dial.ptr(0x2c), 3 * 0x0c,
                 {Word("key", 0x00, 1), Word("action", 0x04, 2), Word("key", 0x0c, 10), Word("action", 0x10, 1)});
}

TEST_F(FuelRecords, NeedleTableRows) {
    const struct {
        int x, y;
        double value;
    } rows[] = {{95, 248, 0.0}, {212, 245, 100.0}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        ExpectRecord(
            "FuelNeedleTable", needle.ptr(0x70) + 0x18 * i, 0x18,
            {Word("point_x", 0x00, rows[i].x), Word("point_y", 0x04, rows[i].y), Real("value", 0x08, rows[i].value)});
    }
}

TEST_F(FuelRecords, MouseAreasAndCapacityHandedOver) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Install();
    gauge.Initialize();
    auto& calls = loaded.host.calls();
    // Install and Initialize together log five calls; the fixed positions in that log, 1 and 4,
    // are how the two records are found.
    ASSERT_EQ(calls.size(), 5u);
    ASSERT_EQ(calls[1].position, 32);
    Raw areas(reinterpret_cast<void*>(uintptr_t(calls[1].args[0])));
    EXPECT_TRUE(loaded.module->Contains(areas.base));
    // The parent's end record directly follows the parent, with no area between them, which fits
    // the click test below.
    ExpectRecord("FuelMouseAreas", areas.base, 3 * 0x2c,
                 {Word("parent.area_kind", 0x00, 1), Word("parent.cursor_kind", 0x14, uint32_t(-1)),
                  Word("parent_end.area_kind", 0x2c, 3), Word("parent_end.cursor_kind", 0x2c + 0x14, uint32_t(-1)),
                  Word("list_end.area_kind", 0x58, 0), Word("list_end.cursor_kind", 0x58 + 0x14, uint32_t(-1))});

    // Nothing in the store for 290 yet: the capacity is still all zero but its token.
    ASSERT_EQ(calls[4].position, 38);
    const void* capacity = reinterpret_cast<void*>(uintptr_t(calls[4].args[0]));
    EXPECT_TRUE(loaded.module->Contains(capacity));
    ExpectRecord("FuelCapacity", capacity, 0x1c, {Word("token", 0x00, 290)});
}

TEST_F(FuelRecords, NoClickReachesTheGauge) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Start();
    // Starting the gauge logs service calls of its own; without clearing them the final check
    // could not speak for the clicks alone.
    loaded.host.ClearLogs();
    // Steps of 11 give 28 positions per axis, 0 to 297, so 784 points for each kind of event.
    for (uint32_t kind : {kLeftClick, kRightClick, kLeftDrag, kMiddleClick})
        for (int y = 0; y < 302; y += 11)
            for (int x = 0; x < 302; x += 11) EXPECT_FALSE(gauge.Click(x, y, kind));
    EXPECT_TRUE(loaded.host.calls().empty());
}

}  // namespace
