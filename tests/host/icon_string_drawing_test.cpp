// What the host draws for second-generation elements, on the fixture: icons
// chosen by their callback (including images that do not exist), strings in
// their box with their face and colour, hidden strings whose callbacks still
// run, a text that tries to overrun its buffer, and the font table.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing.h"
#include "elements.h"
#include "fixture_geometry.h"
#include "fonts.h"
#include "limits_geometry.h"
#include "loaded_module.h"

namespace {

using namespace test;
using namespace fixture::second;

Rgb ColourOf(uint32_t bbggrr) { return {int(bbggrr & 0xFF), int(bbggrr >> 8 & 0xFF), int(bbggrr >> 16 & 0xFF)}; }

// Pixels tinted towards a text colour over the grey face.
Weight Tinted(uint32_t colour) {
    Rgb want = ColourOf(colour);
    return [want](Rgb c) {
        int face = 40;
        double t = want.r != face ? double(c.r - face) / (want.r - face) : double(c.g - face) / (want.g - face);
        if (t < 0.25) return 0.0;
        auto matches = [&](int got, int full) { return std::abs(got - (face + t * (full - face))) <= 3; };
        return matches(c.r, want.r) && matches(c.g, want.g) && matches(c.b, want.b) ? t : 0.0;
    };
}

bool Inside(const Found& f, const Box& box, int x0 = 0, int y0 = 0, double scale = 1) {
    return f.left >= x0 + box.x * scale && f.right < x0 + (box.x + box.width) * scale && f.top >= y0 + box.y * scale &&
           f.bottom < y0 + (box.y + box.height) * scale;
}

class SecondGenerationFixture : public ::testing::Test {
protected:
    LoadedModule loaded{"fixture_second_generation", "fixtures"};
    host::PlacedGauge gauge{loaded.host, *loaded.module};
    Drawing drawing{gauge};

    // The chain: face, icon, label, segments, overrun, hidden.
    const ElementHeader* Element(int index) { return reinterpret_cast<const ElementHeader*>(loaded.chain(index).base); }
    std::string Text(int index) { return host::TextOf(*loaded.module, Element(index)); }
    host::Canvas FrameAndDraw() {
        gauge.Frame();
        return drawing.Draw();
    }
    size_t FaultsMentioning(const std::string& what) {
        size_t n = 0;
        for (const std::string& f : loaded.host.faults()) n += f.find(what) != std::string::npos;
        return n;
    }
};

TEST_F(SecondGenerationFixture, IconShowsTheImageItsCallbackSelects) {
    const struct {
        double index;
        Rgb colour;
    } cases[] = {{0, {0, 0, 255}}, {1, {255, 255, 0}}, {1.9, {255, 255, 0}}, {0, {0, 0, 255}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        loaded.host.variables().SetReal(kIconToken, c.index);
        Found icon = Look(FrameAndDraw(), Exactly(c.colour));
        EXPECT_EQ(icon.count, kIconSize * kIconSize);
        EXPECT_EQ(icon.left, kIconX);
        EXPECT_EQ(icon.top, kIconY);
    }
    EXPECT_EQ(FaultsMentioning("icon"), 0u);
}

TEST_F(SecondGenerationFixture, AnImageThatDoesNotExistDrawsNothingAndIsReportedOnce) {
    const struct {
        double index;
        const char* fault;
    } cases[] = {
        {2, "icon image 2 (bitmap 212) does not exist"},        {3, "icon callback returned 3, outside images 0 to 2"},
        {7, "icon callback returned 7, outside images 0 to 2"}, {-1, "icon callback returned -1, outside"},
        {std::nan(""), "icon callback returned NaN, outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        loaded.host.ClearLogs();
        loaded.host.variables().SetReal(kIconToken, c.index);
        host::Canvas canvas;
        for (int frame = 0; frame < 3; ++frame) canvas = FrameAndDraw();
        EXPECT_EQ(ColourAt(canvas, kIconX + 3, kIconY + 3), ColourOf(0x282828))
            << "the face shows where the icon would be";
        EXPECT_EQ(FaultsMentioning(c.fault), 1u) << "noted once, not at every frame";
    }
    // Back to an image that exists, then the missing one again: noted again.
    loaded.host.ClearLogs();
    loaded.host.variables().SetReal(kIconToken, 1);
    FrameAndDraw();
    loaded.host.variables().SetReal(kIconToken, 2);
    FrameAndDraw();
    EXPECT_EQ(FaultsMentioning("bitmap 212"), 1u);
}

TEST_F(SecondGenerationFixture, StringIsDrawnInItsBoxWithItsColour) {
    loaded.host.variables().SetReal(1, 42);
    host::Canvas canvas = FrameAndDraw();
    EXPECT_EQ(Text(2), "42");
    Found label = Look(canvas, Tinted(kLabelColour));
    EXPECT_GT(label.count, 40);
    EXPECT_TRUE(Inside(label, kLabel)) << label.left << "," << label.top << " to " << label.right << ","
                                       << label.bottom;
    Found segments = Look(canvas, Tinted(kSegmentsColour));
    EXPECT_GT(segments.count, 40);
    EXPECT_TRUE(Inside(segments, kSegments));
    // Anti-aliased: some pixels only partly covered.
    Found partial = Look(canvas, [&](Rgb c) {
        double t = Tinted(kLabelColour)(c);
        return t > 0.25 && t < 0.9 ? 1.0 : 0.0;
    });
    EXPECT_GT(partial.count, 5);
}

TEST_F(SecondGenerationFixture, TextLongerThanItsBoxIsCutAtTheBox) {
    host::Canvas canvas = FrameAndDraw();
    Found overrun = Look(canvas, Tinted(kOverrunColour));
    EXPECT_GT(overrun.count, 20);
    EXPECT_TRUE(Inside(overrun, kOverrun));
    EXPECT_GE(overrun.right, kOverrun.x + kOverrun.width - 4) << "the text runs on to the box's right edge";
}

TEST_F(SecondGenerationFixture, HiddenStringIsNotDrawnButItsCallbackRunsEveryFrame) {
    host::Canvas canvas;
    for (int frame = 1; frame <= 4; ++frame) {
        canvas = FrameAndDraw();
        EXPECT_EQ(Text(5), std::to_string(frame));
    }
    EXPECT_NE(loaded.chain(5).u32(0x30) & kHiddenFlag, 0u);
    EXPECT_EQ(Look(canvas, Tinted(kHiddenColour)).count, 0);
    // Showing it again draws it.
    const_cast<ElementHeader*>(Element(5))->image_flags &= ~kHiddenFlag;
    canvas = drawing.Draw();
    Found hidden = Look(canvas, Tinted(kHiddenColour));
    EXPECT_GT(hidden.count, 10);
    EXPECT_TRUE(Inside(hidden, kHidden));
}

TEST_F(SecondGenerationFixture, OverrunOfTheTextBufferIsReportedAndContained) {
    for (int frame = 1; frame <= 3; ++frame) FrameAndDraw();
    EXPECT_EQ(FaultsMentioning("text written past its 8-byte buffer"), 3u);
    EXPECT_EQ(Text(4), std::string(kOverrunText, 8)) << "only the buffer is read";
    // The guard bytes are restored after each overrun, so the next one is seen too,
    // and the neighbouring strings are untouched.
    EXPECT_EQ(Text(5), "3");
}

TEST_F(SecondGenerationFixture, StringsScaleWithThePlacement) {
    // A second placement of the same module, twice the size.
    host::PlacedGauge large(loaded.host, *loaded.module, 10, 20, 2 * kWidth, 2 * kHeight);
    loaded.host.variables().SetReal(1, 1234);
    gauge.Frame();
    large.Frame();
    Found normal = Look(Drawn(gauge), Tinted(kLabelColour));
    Found big = Look(Drawn(large), Tinted(kLabelColour));
    EXPECT_TRUE(Inside(big, kLabel, 10, 20, 2.0));
    EXPECT_NEAR(double(big.bottom - big.top + 1) / (normal.bottom - normal.top + 1), 2.0, 0.25);
    EXPECT_NEAR(double(big.right - big.left + 1) / (normal.right - normal.left + 1), 2.0, 0.25);
    EXPECT_EQ(gauge.width(), kWidth) << "each placement keeps its own size";
}

// Records at the edges of what the host takes: chain face, two needles, icon, string.
class LimitsFixture : public ::testing::Test {
protected:
    LoadedModule loaded{"fixture_limits", "fixtures"};
    host::PlacedGauge gauge{loaded.host, *loaded.module};
    Drawing drawing{gauge};
    static constexpr int kIcon = 3, kString = 4;

    std::string AllFaults() {
        std::string all;
        for (const std::string& f : loaded.host.faults()) all += f + "\n";
        return all;
    }
    // Faults the host noted of element `index` of the chain that say `what`.
    size_t FaultsOf(int index, const std::string& what) {
        std::string element =
            host::ElementName(*loaded.module, reinterpret_cast<const ElementHeader*>(loaded.chain(index).base));
        size_t n = 0;
        for (const std::string& f : loaded.host.faults()) n += f.rfind(element + ": " + what, 0) == 0;
        return n;
    }
};

// The host looks for at most 64 images of an icon, whatever it declares.
TEST_F(LimitsFixture, AnIconsImagesEndAtTheSixtyFourthWhateverItDeclares) {
    namespace limits = fixture::limits;
    ASSERT_EQ(loaded.chain(kIcon).u32(0x70), limits::kIconImages);
    const struct {
        double index;
        const char* fault;
    } cases[] = {
        {63, "icon image 63 (bitmap 273) does not exist"},
        {64, "icon callback returned 64, outside images 0 to 63"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        loaded.host.ClearLogs();
        loaded.host.variables().SetReal(limits::kIconToken, c.index);
        gauge.Frame();
        drawing.Draw();
        EXPECT_EQ(FaultsOf(kIcon, c.fault), 1u) << AllFaults();
    }
}

// The guard bytes after the buffer are put back after an overrun, so a later
// text that stays within the buffer is not taken for another; a text with no
// terminator within the buffer is noted at every call.
TEST_F(LimitsFixture, AnOverrunIsNotedOnceAndAMissingTerminatorAtEveryCall) {
    for (int frame = 0; frame < 3; ++frame) gauge.Frame();
    EXPECT_EQ(FaultsOf(kString, "text written past its 8-byte buffer"), 1u) << AllFaults();
    EXPECT_EQ(FaultsOf(kString, "text not terminated within its 8-byte buffer"), 3u) << AllFaults();
    EXPECT_EQ(host::TextOf(*loaded.module, reinterpret_cast<const ElementHeader*>(loaded.chain(kString).base)),
              std::string(fixture::limits::kUnterminatedText, 8));
}

TEST(FontTable, MapsTheFacesTheGaugesNameToFacesThisMachineHas) {
    const struct {
        const char* requested;
        int32_t weight;
        const char* drawn_with;
    } cases[] = {
        {"Arial", 600, "Liberation Sans"}, {"Arial", 400, "Liberation Sans"}, {"Courier New", 400, "Liberation Mono"},
        {"Quartz", 500, "DSEG7 Classic"},  {"quartz", 700, "DSEG7 Classic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.requested);
        EXPECT_EQ(host::SelectedFace(c.requested, c.weight, 1), c.drawn_with);
    }
    EXPECT_EQ(host::MappingFor("Tahoma"), nullptr) << "faces outside the table are asked for as named";
}

}  // namespace
