// KAVORN_CHT's records as the loaded module holds them, read at raw offsets.
#include <gtest/gtest.h>

#include "loaded_module.h"

namespace {

using namespace test;

// Each view is derived from the one before, so the declaration order matters: the needle is the
// first entry of the children array that the dial points to at 0x28.
class CylTempRecords : public ::testing::Test {
protected:
    LoadedModule loaded{"KAVORN_CHT"};
    Raw header = loaded.header();
    Raw dial = loaded.root();
    Raw needle = dial.at(0x28).at(0);
};

// A field expected to equal what was just read from it, such as children or table, proves nothing
// by itself; the pointers are followed and checked separately, here or in the tests below.
TEST_F(CylTempRecords, DialAndNeedle) {
    ExpectRecord(
        "CylTempDial", dial.base, 0x50,
        {Word("element_kind", 0x00, 0), Word("resource_id", 0x04, 4096), Pointer("gauge_header", 0x20, header.base),
         Word("children", 0x28, dial.u32(0x28)), Word("image_flags", 0x30, 0x4001)});
    EXPECT_EQ(dial.at(0x28).ptr(0), needle.base);
    EXPECT_EQ(dial.at(0x28).u32(4), 0u) << "children array ends with a null";

    ExpectRecord("CylTempNeedle", needle.base, 0xe0,
                 {Word("element_kind", 0x00, 1), Word("resource_id", 0x04, 8192), Word("position_x", 0x08, 67),
                  Word("position_y", 0x0c, 91), Word("pivot_x", 0x18, 4), Word("pivot_y", 0x1c, 4),
                  Pointer("gauge_header", 0x20, header.base), Word("failures", 0x2c, needle.u32(0x2c)),
                  Word("image_flags", 0x30, 0x4003), Word("source.token", 0x3c, 146),
                  Word("update_callback", 0x58, needle.u32(0x58)), Word("aux_x", 0x68, 1), Word("aux_y", 0x6c, 1),
                  Word("table", 0x70, needle.u32(0x70)), Word("table_rows", 0x74, 6), Word("rate_limit", 0x78, 0)});
    // The callback's address varies with where the module loads, so only its lying inside the
    // module is checked.
    EXPECT_TRUE(loaded.module->Contains(needle.ptr(0x58)));
}

// Rows are 0x18 bytes apart, with two integers followed by a double at offset 8, so row 3 starts
// at 0x48. A changed point in rows 1 to 4 must also be changed in the artwork test.
TEST_F(CylTempRecords, NeedleTableRows) {
    struct Row {
        int x, y;
        double value;
    } rows[] = {{19, 44, 0.0}, {23, 41, 200.0}, {49, 26, 300.0}, {83, 26, 400.0}, {113, 41, 500.0}, {116, 45, 1000.0}};
    Raw table = needle.at(0x70);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        ExpectRecord(
            "NonlinearityRow", table.base + 0x18 * i, 0x18,
            {Word("point_x", 0x00, rows[i].x), Word("point_y", 0x04, rows[i].y), Real("value", 0x08, rows[i].value)});
    }
}

TEST_F(CylTempRecords, FailureRows) {
    Raw failures = needle.at(0x2c);
    // Entries are 12 bytes apart and the checked length covers three, of which the first two have
    // fields listed.
    ExpectRecord("CylTempFailures", failures.base, 0x24,
                 {Word("key", 0x00, 2), Word("action", 0x04, 0), Word("key", 0x0c, 10), Word("action", 0x10, 1)});
}

TEST_F(CylTempRecords, MouseAreasAndExtraVariablesHandedOver) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Install();
    gauge.Initialize();
    auto& calls = loaded.host.calls();
    // Install logs services 25, 32 and 33, then Initialize logs 26 and two calls of 38. The
    // indexes below rest on that order: calls[1] carries the mouse-area list, calls[4] and
    // calls[5] the extra variables.
    ASSERT_EQ(calls.size(), 6u);
    Raw areas(reinterpret_cast<void*>(uintptr_t(calls[1].args[0])));
    // Three records of 0x2c bytes follow one another, their kinds being 1, 3 and the closing 0.
    ExpectRecord("CylTempMouseAreas", areas.base, 3 * 0x2c,
                 {Word("parent.area_kind", 0x00, 1), Word("parent.cursor_kind", 0x14, uint32_t(-1)),
                  Word("parent.help_id", 0x18, 0xA022), Word("parent_end.area_kind", 0x2c, 3),
                  Word("parent_end.cursor_kind", 0x2c + 0x14, uint32_t(-1)), Word("list_end.area_kind", 0x58, 0),
                  Word("list_end.cursor_kind", 0x58 + 0x14, uint32_t(-1))});
    uint32_t tokens[] = {292, 298};
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(calls[4 + i].position, 38);
        ExpectRecord("extra variable", reinterpret_cast<void*>(uintptr_t(calls[4 + i].args[0])), 0x1c,
                     {Word("token", 0x00, tokens[i])});
    }
}

TEST_F(CylTempRecords, NoClickReachesTheGauge) {
    host::PlacedGauge gauge(loaded.host, *loaded.module);
    gauge.Start();
    // Starting the gauge logs calls of its own, which would hide whether a click caused one.
    loaded.host.ClearLogs();
    // Steps of 7 pixels give 20 positions each way, so each kind of click is tried at 400 points.
    for (uint32_t kind : {kLeftClick, kRightClick, kLeftDrag, kMiddleClick})
        for (int y = 0; y < 138; y += 7)
            for (int x = 0; x < 138; x += 7) EXPECT_FALSE(gauge.Click(x, y, kind));
    EXPECT_TRUE(loaded.host.calls().empty());
}

}  // namespace
