// panelhost --areas: each child area's outline is drawn where hit testing
// puts its box, in the colour of the clicks it takes, at 1:1 and scaled; an
// area earlier in the list is drawn over a later one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "area_overlay.h"
#include "bitmap.h"
#include "loaded_module.h"
#include "png_image.h"
#include "tool_run.h"

namespace {

struct Pixel {
    int x, y;
    uint32_t colour;
};

test::Png DrawnWithAreas(const std::string& module, int width, int height) {
    std::string png = test::UniqueName("areas", ".png");
    test::ToolRun run = test::RunTool("panelhost", module + " --areas --size " + std::to_string(width) + "x" +
                                                        std::to_string(height) + " -q -o " + png);
    EXPECT_EQ(run.status, 0u) << run.output;
    test::Png picture = test::ReadPng(png);
    DeleteFileA(png.c_str());
    return picture;
}

// Where hit testing puts an edge at this scale.
int Edge(int32_t v, double scale) { return int(std::floor(v * scale)); }

// Scales that are exact in binary, so the edges expected here are the ones
// hit testing works out, to the pixel.
TEST(AreaOverlay, OutlinesStandWhereEachAreaTakesClicks) {
    const struct {
        const char* deliverable;
        double sx, sy;
    } cases[] = {
        {"XPDR_ORNAK", 1, 1}, {"XPDR_ORNAK", 2, 1},       {"LUNDAR_TRIM", 1, 1},   {"LUNDAR_TRIM", 0.5, 1},
        {"LUNDAR_TRIM", 1.5, 2}, {"NAVCOM1_ORNAK", 1, 1}, {"NAVCOM1_ORNAK", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.deliverable) + " at " + std::to_string(c.sx) + " x " + std::to_string(c.sy));
        test::LoadedModule m(c.deliverable);
        ASSERT_TRUE(m.module);
        std::optional<host::Bitmap> background = host::LoadBitmapResource(m.module->handle(), m.root().s32(0x04));
        ASSERT_TRUE(background);
        // The trim hands its list over at install; the others name it in the header.
        host::PlacedGauge started(m.host, *m.module);
        started.Start();
        test::Raw list(started.ChildAreas().at(0).area - 1);
        int width = int(background->width * c.sx), height = int(background->height * c.sy);
        ASSERT_EQ(width, background->width * c.sx);
        ASSERT_EQ(height, background->height * c.sy);
        test::Png png = DrawnWithAreas(test::ModulePath(c.deliverable), width, height);
        ASSERT_EQ(png.width, width);
        for (size_t i = 1; list.u32(i * 0x2c) == kChild; ++i) {
            test::Raw a(list.base + i * 0x2c);
            int left = Edge(a.s32(0x04), c.sx), top = Edge(a.s32(0x08), c.sy);
            int right = Edge(a.s32(0x04) + a.s32(0x0c), c.sx), bottom = Edge(a.s32(0x08) + a.s32(0x10), c.sy);
            uint32_t colour = host::AreaColour(a.u32(0x1c));
            SCOPED_TRACE("area " + std::to_string(i));
            EXPECT_EQ(png.word(right - 1, (top + bottom) / 2), colour);
            EXPECT_EQ(png.word((left + right) / 2, bottom - 1), colour);
            if (bottom < height) {
                EXPECT_NE(png.word((left + right) / 2, bottom), colour);
            }
        }
        started.Shutdown();
    }
}

// Three overlapping areas share the bottom edge: the first takes right
// clicks over the left half, the second left clicks over the middle, the
// third both over the whole width. Each shows where no earlier one lies over it.
TEST(AreaOverlay, EarlierAreasAreDrawnOverLaterOnes) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        test::Png png = DrawnWithAreas("fixtures/fixture_second_generation.gau", 120 * scale, 60 * scale);
        ASSERT_EQ(png.height, 60 * scale);
        int bottom = 60 * scale - 1;
        const Pixel expected[] = {
            {10 * scale, bottom, host::kRightAreaColour},
            {75 * scale, bottom, host::kLeftAreaColour},
            {105 * scale, bottom, host::kLeftRightAreaColour},
            {120 * scale - 1, 30 * scale, host::kLeftRightAreaColour},
            {90 * scale - 1, 30 * scale, host::kLeftAreaColour},
            {60 * scale - 1, 45 * scale, host::kRightAreaColour},
        };
        for (const Pixel& p : expected) EXPECT_EQ(png.word(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

}  // namespace
