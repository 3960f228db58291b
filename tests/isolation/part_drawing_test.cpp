// A runner draws its gauge into just the part of the panel the gauge covers,
// handed what lies there, at the panel's own coordinates; every pixel must
// come out as it does drawn into the whole panel, or the pictures of a panel
// with runners would differ from those without. Checked here on the drawing
// itself: each gauge of a crowded, scaled, overlapping panel drawn once
// into the whole canvas and once into its part, the parts put back in
// order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "gauge_renderer.h"
#include "loaded_module.h"
#include "simulation.h"

namespace {

struct Placement {
    const char* deliverable;
    int x, y, width, height;  // 0: the bitmap's size
};

// Odd places, scalings up and down and uneven, overlaps and edges past the panel.
const Placement kPanel[] = {
    {"NAVCOM1_ORNAK", 3, 5, 0, 0},    {"XPDR_ORNAK", 37, 101, 517, 141}, {"KAVORN_FUEL", 401, 17, 197, 203},
    {"KAVORN_CHT", 501, 151, 0, 0},   {"LUNDAR_TRIM", 611, -13, 61, 233}, {"KAVORN_CHT", 640, 200, 150, 80},
    {"NAVCOM1_ORNAK", 700, 3, 300, 60},
};
constexpr int kWidth = 760, kHeight = 300;
constexpr uint32_t kBackground = 0xFF403020;

class PartDrawing : public testing::Test {
protected:
    void SetUp() override {
        host_.pass_sounds_on = false;
        for (const Placement& p : kPanel) {
            host::GaugeModule* module = ModuleFor(p.deliverable);
            ASSERT_NE(module, nullptr);
            auto& g = gauges_.emplace_back(
                std::make_unique<Drawn>(host_, *module, p.x, p.y, p.width, p.height));
            g->gauge.Start();
        }
        gauges_.front()->gauge.Click(66, 117);  // the radio on, so that its displays show
        for (auto& g : gauges_) g->gauge.Frame();
    }

    struct Drawn {
        host::PlacedGauge gauge;
        host::GaugeRenderer whole, part;  // each prepares for itself
        Drawn(host::Host& host, host::GaugeModule& module, int x, int y, int width, int height)
            : gauge(host, module, x, y, width, height), whole(gauge), part(gauge) {}
    };

    host::GaugeModule* ModuleFor(const std::string& deliverable) {
        for (auto& m : modules_)
            if (m->name() == deliverable) return m.get();
        host::Result<std::unique_ptr<host::GaugeModule>> loaded =
            host::GaugeModule::Load(host_, test::ModulePath(deliverable));
        if (!loaded) {
            ADD_FAILURE() << loaded.message();
            return nullptr;
        }
        return modules_.emplace_back(std::move(*loaded)).get();
    }

    host::Host host_;
    host::Simulation simulation_{host_};  // in-flight values, the bus on
    std::vector<std::unique_ptr<host::GaugeModule>> modules_;
    std::vector<std::unique_ptr<Drawn>> gauges_;
};

TEST_F(PartDrawing, EachGaugeDrawnIntoItsPartGivesThePixelsOfTheWholePanel) {
    host::Canvas whole;
    whole.Reset(kWidth, kHeight, kBackground);
    for (auto& g : gauges_) g->whole.Draw(whole);

    host::Canvas panel;
    panel.Reset(kWidth, kHeight, kBackground);
    for (auto& g : gauges_) {
        host::PlacedGauge& gauge = g->gauge;
        host::Rect part = host::Intersect(
            {gauge.x(), gauge.y(), gauge.x() + gauge.width(), gauge.y() + gauge.height()}, panel.bounds());
        ASSERT_FALSE(part.empty());
        host::Canvas piece;
        piece.ResetPart(part, 0);
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) piece.at(x, y) = panel.at(x, y);
        g->part.Draw(piece);
        for (int y = part.top; y < part.bottom; ++y)
            for (int x = part.left; x < part.right; ++x) panel.at(x, y) = piece.at(x, y);
    }
    int differing = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) differing += panel.at(x, y) != whole.at(x, y);
    EXPECT_EQ(differing, 0) << "pixels that differ between the parts put together and the whole panel";
}

// A part of the panel answers at the panel's coordinates and holds only its own.
TEST(PartCanvas, AnswersAtThePanelsCoordinates) {
    host::Canvas piece;
    piece.ResetPart({100, 40, 103, 42}, 7);
    EXPECT_EQ(piece.width, 3);
    EXPECT_EQ(piece.height, 2);
    EXPECT_EQ(piece.pixels.size(), 6u);
    piece.at(102, 41) = 9;
    EXPECT_EQ(piece.pixels.back(), 9u);
    EXPECT_EQ(piece.row(41)[2], 9u);
    host::Rect bounds = piece.bounds();
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.bottom, 42);
}

}  // namespace
