// panelhost --areas: each child area's outline is drawn where hit testing
// puts its box, in the colour of the clicks it takes, at 1:1 and scaled; an
// area earlier in the list is drawn over a later one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "area_overlay.h"
#include "bitmap.h"
#include "canvas.h"
#include "fixture_geometry.h"
#include "limits_geometry.h"
#include "loaded_module.h"
#include "png_image.h"
#include "scratch_file.h"
#include "tool_run.h"

namespace {

struct Pixel {
    int x, y;
    uint32_t colour;
};

// The outline colours a designer is told of (docs/designers.md: --areas), as 0xAABBGGRR.
constexpr uint32_t kOrange = 0xFF0099FF;   // #FF9900, a drag
constexpr uint32_t kYellow = 0xFF00EEFF;   // #FFEE00, left and right clicks
constexpr uint32_t kGreen = 0xFF33FF33;    // #33FF33, left clicks
constexpr uint32_t kMagenta = 0xFFFF33FF;  // #FF33FF, right clicks
constexpr uint32_t kWhite = 0xFFFFFFFF;    // middle clicks only, or none

std::string Hex(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(colour));
    return text;
}

// The colour of each set of event flags the modules and fixtures use.
uint32_t ColourFor(uint32_t event_flags) {
    const struct {
        uint32_t flags;
        uint32_t colour;
    } kinds[] = {
        {kLeftClick | kLeftDrag, kOrange},
        {kLeftClick | kRightClick, kYellow},
        {kLeftClick, kGreen},
        {kRightClick, kMagenta},
        {kMiddleClick, kWhite},
    };
    for (const auto& k : kinds)
        if (k.flags == event_flags) return k.colour;
    ADD_FAILURE() << "no colour listed for event flags 0x" << std::hex << event_flags;
    return 0;
}

test::Png DrawnWithAreas(const std::string& module, int width, int height) {
    test::ScratchFile png("areas", ".png");
    test::ToolRun run = test::RunTool("panelhost", module + " --areas --size " + std::to_string(width) + "x" +
                                                       std::to_string(height) + " -q -o " + png.path());
    EXPECT_EQ(run.status, 0u) << run.output;
    return test::ReadPng(png.path());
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
        {"XPDR_ORNAK", 1, 1},    {"XPDR_ORNAK", 2, 1},    {"LUNDAR_TRIM", 1, 1},   {"LUNDAR_TRIM", 0.5, 1},
        {"LUNDAR_TRIM", 1.5, 2}, {"NAVCOM1_ORNAK", 1, 1}, {"NAVCOM1_ORNAK", 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.deliverable) + " at " + std::to_string(c.sx) + " x " + std::to_string(c.sy));
        test::LoadedModule m(c.deliverable);
        ASSERT_TRUE(m.module);
        host::Result<host::Bitmap> background = host::LoadBitmapResource(m.module->handle(), m.root().s32(0x04));
        ASSERT_TRUE(background);
        // The trim hands its list over at install; the others name it in the header.
        host::PlacedGauge started(m.host, *m.module);
        started.Start();
        test::Raw list(host::GaugeModule::Pointer<const MouseArea>(started.ChildAreas().at(0).address) - 1);
        int width = int(background->width * c.sx), height = int(background->height * c.sy);
        ASSERT_EQ(width, background->width * c.sx);
        ASSERT_EQ(height, background->height * c.sy);
        test::Png png = DrawnWithAreas(test::ModulePath(c.deliverable), width, height);
        ASSERT_EQ(png.width, width);
        for (size_t i = 1; list.u32(i * 0x2c) == kChild; ++i) {
            test::Raw a(list.base + i * 0x2c);
            int left = Edge(a.s32(0x04), c.sx), top = Edge(a.s32(0x08), c.sy);
            int right = Edge(a.s32(0x04) + a.s32(0x0c), c.sx), bottom = Edge(a.s32(0x08) + a.s32(0x10), c.sy);
            uint32_t colour = ColourFor(a.u32(0x1c));
            SCOPED_TRACE("area " + std::to_string(i));
            EXPECT_EQ(Hex(png.word(right - 1, (top + bottom) / 2)), Hex(colour));
            EXPECT_EQ(Hex(png.word((left + right) / 2, bottom - 1)), Hex(colour));
            if (bottom < height) {
                EXPECT_NE(Hex(png.word((left + right) / 2, bottom)), Hex(colour));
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
            {10 * scale, bottom, kMagenta},       {75 * scale, bottom, kGreen},
            {105 * scale, bottom, kYellow},       {120 * scale - 1, 30 * scale, kYellow},
            {90 * scale - 1, 30 * scale, kGreen}, {60 * scale - 1, 45 * scale, kMagenta},
        };
        for (const Pixel& p : expected) EXPECT_EQ(Hex(png.word(p.x, p.y)), Hex(p.colour)) << p.x << "," << p.y;
    }
}

// Each outline takes exactly the first and last column and row of its box,
// as hit testing reckons it at the placed size, in the colour of the clicks
// the area takes: the pixels on the edge have it, those just inside and just
// outside do not. An area past the parent's end marker is not drawn.
TEST(AreaOverlay, OutlinesLieOnTheBoxesEdgePixelsInTheirKindsColour) {
    constexpr uint32_t kBackground = 0xFF000000;
    const struct {
        const char* fixture;
        int scale;
        Box box;  // at the placed size
        uint32_t colour;
    } cases[] = {
        {"fixture_first_generation", 1, {0, 0, 80, 80}, kOrange},  // left clicks and drags
        {"fixture_first_generation", 2, {0, 0, 160, 160}, kOrange},
        {"fixture_limits", 1, {0, 0, 120, 30}, kGreen},
        {"fixture_limits", 1, {0, 30, 60, 30}, kWhite},  // middle clicks only
        {"fixture_limits", 2, {0, 60, 120, 60}, kWhite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " x" + std::to_string(c.scale));
        test::LoadedModule m(c.fixture, "fixtures");
        ASSERT_TRUE(m.module);
        host::PlacedGauge natural(m.host, *m.module);
        host::PlacedGauge placed(m.host, *m.module, 0, 0, natural.width() * c.scale, natural.height() * c.scale);
        placed.Start();
        host::Canvas canvas;
        canvas.Reset(placed.width(), placed.height(), kBackground);
        host::DrawAreaOverlay(canvas, {0, 0, placed.width(), placed.height()}, placed.ChildAreas());
        // Along each edge, three quarters of the way: clear of the label at the top left.
        const Box& b = c.box;
        int left = b.x, top = b.y, right = b.x + b.width - 1, bottom = b.y + b.height - 1;
        int along_x = b.x + 3 * b.width / 4, along_y = b.y + 3 * b.height / 4;
        auto on_canvas = [&](const Point& p) {
            return p.x >= 0 && p.y >= 0 && p.x < canvas.width && p.y < canvas.height;
        };
        for (Point p : {Point{along_x, top}, Point{along_x, bottom}, Point{left, along_y}, Point{right, along_y},
                        Point{left, top}, Point{right, bottom}})
            EXPECT_EQ(Hex(canvas.at(p.x, p.y)), Hex(c.colour)) << "on the edge at " << p.x << "," << p.y;
        for (Point p :
             {Point{along_x, top + 1}, Point{along_x, bottom - 1}, Point{left + 1, along_y}, Point{right - 1, along_y}})
            EXPECT_NE(Hex(canvas.at(p.x, p.y)), Hex(c.colour)) << "just inside at " << p.x << "," << p.y;
        for (Point p :
             {Point{along_x, top - 1}, Point{along_x, bottom + 1}, Point{left - 1, along_y}, Point{right + 1, along_y}})
            if (on_canvas(p)) {
                EXPECT_NE(Hex(canvas.at(p.x, p.y)), Hex(c.colour)) << "just outside at " << p.x << "," << p.y;
            }
    }
    // The limits fixture's last area, past the parent's end, would be outlined
    // in yellow along the bottom right of the face, where no other area lies.
    test::LoadedModule limits("fixture_limits", "fixtures");
    host::PlacedGauge gauge(limits.host, *limits.module);
    gauge.Start();
    host::Canvas canvas;
    canvas.Reset(gauge.width(), gauge.height(), kBackground);
    host::DrawAreaOverlay(canvas, {0, 0, gauge.width(), gauge.height()}, gauge.ChildAreas());
    EXPECT_EQ(Hex(canvas.at(90, gauge.height() - 1)), Hex(kBackground));
    EXPECT_EQ(Hex(canvas.at(gauge.width() - 1, 45)), Hex(kBackground));
}

}  // namespace
