// NAVCOM1_ORNAK's bitmaps: which are drawn whole and which on transparent
// black, and that the face puts its parts where the elements and controls are.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "bitmap.h"
#include "radio.h"

namespace {

using namespace test;

constexpr uint32_t kTransparent = 0x00000000;

int Brightness(uint32_t rgba) { return int((rgba & 0xFF) + ((rgba >> 8) & 0xFF) + ((rgba >> 16) & 0xFF)) / 3; }

class RadioArtwork : public Radio {
protected:
    host::Bitmap Load(int id) {
        host::Result<host::Bitmap> b = host::LoadBitmapResource(loaded.module->handle(), id);
        EXPECT_TRUE(b) << b.message();
        return b ? *b : host::Bitmap{};
    }
    host::Bitmap face = Load(5120);
    host::Bitmap power_off = Load(6144);
    host::Bitmap pulled_25k = Load(4609);
    host::Bitmap pulled_ident = Load(4865);
    host::Bitmap com_swap = Load(5632);
    host::Bitmap nav_swap = Load(5888);

    static int TransparentPixels(const host::Bitmap& b) {
        int n = 0;
        for (uint32_t p : b.rgba) n += p == kTransparent;
        return n;
    }
};

TEST_F(RadioArtwork, FaceAndSwapButtonsAreDrawnWhole) {
    EXPECT_EQ(TransparentPixels(face), 0);
    EXPECT_EQ(TransparentPixels(com_swap), 0);
    EXPECT_EQ(com_swap.rgba, nav_swap.rgba) << "the two buttons are one picture";
    EXPECT_EQ(pulled_25k.bits_per_pixel, 24);
}

TEST_F(RadioArtwork, SwapButtonIsLightGreyFramedInDarkGrey) {
    ASSERT_EQ(com_swap.width, 31);
    ASSERT_EQ(com_swap.height, 18);
    const uint32_t frame = 0xFF1F1F1F;
    for (int x = 0; x < 31; ++x) {
        EXPECT_EQ(com_swap.at(x, 0), frame);
        EXPECT_EQ(com_swap.at(x, 17), frame);
    }
    for (int y = 0; y < 18; ++y) {
        EXPECT_EQ(com_swap.at(0, y), frame);
        EXPECT_EQ(com_swap.at(30, y), frame);
    }
    // Over the face's white button, a shade darker; the arrow runs through the middle row.
    const int x = 3, y = 4;
    EXPECT_GT(Brightness(com_swap.at(x, y)), 170);
    EXPECT_LT(Brightness(com_swap.at(x, y)), Brightness(face.at(86 + x, 74 + y)));
    EXPECT_LT(Brightness(com_swap.at(15, 9)), 80);
    for (auto [bx, by] : {std::pair{86, 74}, std::pair{332, 74}}) {
        EXPECT_GT(Brightness(face.at(bx + x, by + y)), 220) << "white button at " << bx;
        EXPECT_EQ(face.at(bx, by), frame);
        EXPECT_LT(Brightness(face.at(bx + 15, by + 9)), 80);
    }
}

// Every pixel of every edge is pure black, so no knob picture cuts a
// straight line through the face around it.
TEST_F(RadioArtwork, KnobPicturesStandOnTransparentBlack) {
    for (auto [id, b] : {std::pair{6144, &power_off}, {4609, &pulled_25k}, {4865, &pulled_ident}}) {
        SCOPED_TRACE("bitmap " + std::to_string(id));
        ASSERT_GT(b->width, 2);
        ASSERT_GT(b->height, 2);
        std::vector<std::pair<int, int>> coloured;
        for (int y = 0; y < b->height; ++y)
            for (int x = 0; x < b->width; ++x) {
                const bool edge = x == 0 || y == 0 || x == b->width - 1 || y == b->height - 1;
                if (edge && b->at(x, y) != kTransparent) coloured.push_back({x, y});
            }
        EXPECT_TRUE(coloured.empty()) << coloured.size() << " edge pixels not black, the first at "
                                      << coloured.front().first << "," << coloured.front().second;
        EXPECT_NE(b->at(b->width / 2, b->height / 2), kTransparent);
    }
}

// The windows' light frames and dark glass where the texts are written.
TEST_F(RadioArtwork, DisplayWindows) {
    for (int x : {1, 236, 246, 482}) {
        EXPECT_GT(Brightness(face.at(x, 37)), 150) << "frame at x " << x;
    }
    for (int y : {2, 72}) {
        EXPECT_GT(Brightness(face.at(120, y)), 150) << "frame at y " << y;
        EXPECT_GT(Brightness(face.at(360, y)), 150) << "frame at y " << y;
    }
    EXPECT_LT(Brightness(face.at(241, 37)), 100) << "the front between the windows";
    // The middle of every text box lies on dark glass.
    for (auto [x, width] : {std::pair{24, 100}, std::pair{135, 95}, std::pair{263, 100}, std::pair{371, 100}})
        for (int y = 13; y < 51; y += 5) EXPECT_LT(Brightness(face.at(x + width / 2, y)), 30) << x << "," << y;
}

// The power knob's pointer: up on the face, towards seven o'clock in the OFF picture.
TEST_F(RadioArtwork, PowerKnobPointer) {
    auto brightest = [](const host::Bitmap& b, int left, int top) {
        int best = -1, bx = 0, by = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 19; ++x)
                if (int v = Brightness(b.at(left + x, top + y)); v > best) best = v, bx = x, by = y;
        return std::pair{bx, by};
    };
    auto [fx, fy] = brightest(face, 41, 107);
    EXPECT_NEAR(fx, 9, 1);
    EXPECT_LT(fy, 9);
    auto [ox, oy] = brightest(power_off, 0, 0);
    EXPECT_LT(ox, 9);
    EXPECT_GT(oy, 10);
}

// The pictures cover the knobs they replace, around the middle of their controls.
TEST_F(RadioArtwork, KnobPicturesCoverTheKnobsBeneath) {
    auto covers = [](const host::Bitmap& b, int left, int top, double cx, double cy, double r) {
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x) {
                if (std::hypot(left + x + 0.5 - cx, top + y + 0.5 - cy) <= r) {
                    EXPECT_NE(b.at(x, y), kTransparent) << "face pixel " << left + x << "," << top + y;
                }
            }
    };
    covers(power_off, 41, 107, 50.0, 117.0, 7.5);       // the test pull's box centre
    covers(pulled_ident, 286, 106, 297.5, 117.5, 7.5);  // the ident box centre
    covers(pulled_25k, 154, 85, 171.5, 107.0, 12.0);    // the 25K cap and the inner knob round it
}

}  // namespace
