// LUNDAR_TRIM on a panel with the host's simulation: a click in the slot
// sets the trim, and at the next frame the ball is drawn where that trim
// puts it, near the top, the middle or the bottom of the slot; at its own
// size and at twice it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "drawn_panel.h"

namespace {

using namespace test;

constexpr uint32_t kTrimSet = 0x100E6;
constexpr uint32_t kTrim = 319;

// The ball's sphere is brown; nothing else the slot or the panel shows is.
bool Brown(uint32_t p) { return host::Red(p) > host::Blue(p) + 30 && host::Red(p) >= host::Green(p); }

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
    bool empty() const { return right < left; }
};

template <typename Image>
Box BrownBox(const Image& image, int x0, int y0, int width, int height) {
    Box b;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x)
            if (Brown(image.at(x, y))) {
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// The sphere in the ball's own picture.
Box SphereInPicture(GaugeOnPanel& trim) {
    const host::Bitmap& ball = trim.Picture(8192);
    return BrownBox(ball, 0, 0, ball.width, ball.height);
}

TEST(TrimDrawn, AtTrimZeroTheBallIsDrawnAtItsPosition) {
    // One panel at a time: two hosts cannot share the loaded module.
    {
        GaugeOnPanel trim("LUNDAR_TRIM");
        ASSERT_TRUE(trim.placed());
        trim.host.variables().SetReal(kTrim, 0.0);
        trim.panel.Frame();
        host::Canvas drawn = trim.Draw();
        KeepDrawing(drawn, "trim-zero");
        // The slot over the panel, the ball's picture over it at (0, 78).
        host::Canvas expected;
        expected.Reset(64, 225, kPanelColour);
        Lay(expected, trim.Picture(4096), 0, 0);
        Lay(expected, trim.Picture(8192), 0, 78);
        EXPECT_TRUE(RegionShows(drawn, expected, {0, 0, 64, 225}));
        // The comparison sees a row's difference: the ball one row lower fails it.
        host::Canvas lower;
        lower.Reset(64, 225, kPanelColour);
        Lay(lower, trim.Picture(4096), 0, 0);
        Lay(lower, trim.Picture(8192), 0, 79);
        EXPECT_FALSE(RegionShows(drawn, lower, {0, 0, 64, 225}));
    }
    // Twice the size: the ball twice as far down, the sphere twice as large.
    GaugeOnPanel large("LUNDAR_TRIM", 0, 0, 128, 450);
    ASSERT_TRUE(large.placed());
    large.host.variables().SetReal(kTrim, 0.0);
    large.panel.Frame();
    host::Canvas big = large.Draw();
    KeepDrawing(big, "trim-zero-2x");
    Box sphere = SphereInPicture(large);
    Box drawn_sphere = BrownBox(big, 0, 0, 128, 450);
    EXPECT_NEAR(drawn_sphere.top, 2 * (78 + sphere.top), 1);
    EXPECT_NEAR(drawn_sphere.bottom, 2 * (78 + sphere.bottom) + 1, 1);
    EXPECT_NEAR(drawn_sphere.left, 2 * sphere.left, 1);
    EXPECT_NEAR(drawn_sphere.right, 2 * sphere.right + 1, 1);
}

TEST(TrimDrawn, AClickInTheSlotMovesTheBallThereAtTheNextFrame) {
    enum Where { kTop, kMiddle, kBottom };
    const struct {
        const char* name;
        int x0, y0, width, height;  // the placement on the panel
        int y;                      // the click, in the gauge's pixels
        uint32_t kind;
        int32_t value;  // 16363 - trunc(y x 32766 / h)
        Where where;
    } cases[] = {
        {"top", 10, 20, 64, 225, 4, kLeftClick, 15781, kTop},
        {"middle", 10, 20, 64, 225, 112, kLeftDrag, 53, kMiddle},
        {"bottom", 10, 20, 64, 225, 220, kLeftClick, -15674, kBottom},
        {"top-2x", 30, 5, 128, 450, 8, kLeftDrag, 15781, kTop},
        {"middle-2x", 30, 5, 128, 450, 225, kLeftClick, -20, kMiddle},
        {"bottom-2x", 30, 5, 128, 450, 440, kLeftDrag, -15674, kBottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GaugeOnPanel trim("LUNDAR_TRIM", c.x0, c.y0, c.width, c.height);
        ASSERT_TRUE(trim.placed());
        trim.panel.Frame();
        const double scale = c.height / 225.0;
        Box sphere = SphereInPicture(trim);
        ASSERT_EQ(sphere.left, 10);
        ASSERT_EQ(sphere.top, 16);
        ASSERT_EQ(sphere.bottom, 60);
        // Where the sphere's top is drawn, on the panel, for a trim value:
        // moved up by value x 0.004775 pixels from the ball's place at (0, 78).
        auto sphere_top = [&](double trim_value) { return c.y0 + scale * (78 - trim_value * 0.004775 + sphere.top); };
        double before = trim.host.variables().Real(kTrim);

        trim.host.ClearLogs();
        ASSERT_TRUE(trim.panel.Click(c.x0 + int(30 * scale), c.y0 + c.y, c.kind));
        ASSERT_EQ(trim.host.key_events().size(), 1u);
        EXPECT_EQ(trim.host.key_events()[0].id, kTrimSet);
        EXPECT_EQ(trim.host.key_events()[0].value, c.value);
        EXPECT_EQ(trim.host.variables().Real(kTrim), double(c.value)) << "the model sets the trim";
        EXPECT_NEAR(BrownBox(trim.Draw(), c.x0, c.y0, c.width, c.height).top, sphere_top(before), 1.0)
            << "the ball moves only at the next frame";

        trim.panel.Frame();
        host::Canvas drawn = trim.Draw();
        KeepDrawing(drawn, std::string("trim-click-") + c.name);
        Box ball = BrownBox(drawn, c.x0, c.y0, c.width, c.height);
        ASSERT_FALSE(ball.empty());
        EXPECT_NEAR(ball.top, sphere_top(c.value), 1.0);
        EXPECT_NEAR(ball.left, c.x0 + scale * sphere.left, 1.0) << "the ball never moves sideways";
        // Seen against the slot (rows 25 to 199 of 225, its middle on row 112).
        double centre = ((ball.top + ball.bottom + 1) / 2.0 - c.y0) / scale;
        switch (c.where) {
        case kTop: EXPECT_LT(centre, 45.0); break;
        // At trim 0 the sphere's centre lies four rows under the middle tick.
        case kMiddle: EXPECT_NEAR(centre, 112.5, 5.0); break;
        case kBottom: EXPECT_GT(centre, 180.0); break;
        }
        EXPECT_TRUE(trim.host.faults().empty()) << trim.host.faults().front();
    }
}

}  // namespace
