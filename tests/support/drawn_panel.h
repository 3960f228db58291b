// A built gauge placed alone on a panel, with the host's simulation model
// behind it, drawn as the panel draws it; and ways to read its pictures and
// texts back out of the drawing.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bitmap.h"
#include "canvas.h"
#include "compositing.h"
#include "fonts.h"
#include "loaded_module.h"
#include "panel.h"
#include "png_file.h"

namespace test {

constexpr uint32_t kPanelColour = 0xFFFF0000;  // opaque (0, 0, 255): unlike anything the gauges draw

class GaugeOnPanel {
public:
    host::Host host;
    host::Panel panel{host};

    // Placed at (x, y), at its own size unless one is given, and started.
    explicit GaugeOnPanel(const std::string& deliverable, int x = 0, int y = 0, int width = 0, int height = 0) {
        host.pass_sounds_on = false;
        host::Status placed = panel.Place(ModulePath(deliverable), x, y, width, height);
        placed_ = placed.ok();
        if (!placed_) {
            ADD_FAILURE() << placed.message();
            return;
        }
        panel.Start();
    }
    bool placed() const { return placed_; }
    host::PlacedGauge& gauge() { return *panel.gauge(0).in_process(); }

    // A bitmap of the module, as the host decodes it; decoded once.
    const host::Bitmap& Picture(int resource) {
        auto found = pictures_.find(resource);
        if (found != pictures_.end()) return found->second;
        host::Result<host::Bitmap> bitmap = host::LoadBitmapResource(gauge().module().handle(), resource);
        if (!bitmap) ADD_FAILURE() << bitmap.message();
        return pictures_.emplace(resource, bitmap ? *bitmap : host::Bitmap{}).first->second;
    }

    // The panel drawn over its own colour.
    host::Canvas Draw() {
        host::Canvas canvas;
        canvas.Reset(panel.width(), panel.height(), kPanelColour);
        panel.Draw(canvas);
        return canvas;
    }

private:
    bool placed_ = false;
    std::map<int, host::Bitmap> pictures_;
};

// Keeps a drawing for a person to look at: drawn/<name>.png in the build folder.
inline void KeepDrawing(const host::Canvas& canvas, const std::string& name) {
    CreateDirectoryA("drawn", nullptr);
    host::Status written = host::WritePng(canvas, "drawn/" + name + ".png");
    EXPECT_TRUE(written) << written.message();
}

// A picture laid over another with its top left corner at (x, y): its opaque
// pixels as they are, the one beneath through its transparent (pure black) ones.
inline void Lay(host::Canvas& onto, const host::Bitmap& picture, int x, int y) {
    for (int py = 0; py < picture.height; ++py)
        for (int px = 0; px < picture.width; ++px) {
            uint32_t p = picture.at(px, py);
            if (host::Alpha(p) != 0) onto.pixels[size_t(y + py) * onto.width + x + px] = p;
        }
}

// The face bitmap as a canvas, for laying the pictures and texts the gauge
// should show over it.
inline host::Canvas CanvasOf(const host::Bitmap& face) {
    host::Canvas canvas;
    canvas.Reset(face.width, face.height, 0);
    canvas.pixels = face.rgba;
    return canvas;
}

// A line of text as a string element shows it: at the top left of its box,
// in its face (through the host's font table), weight and colour (0x00BBGGRR),
// in character cells as high as the box.
struct Text {
    std::string text;
    int x, y;
    int width, height;  // the box, as far as the gauge's face reaches
    const char* font;
    int32_t weight;
    uint32_t colour;
};

// Lays the text's colour over the canvas by the coverage the font gives each pixel.
inline void Lay(host::Canvas& onto, const Text& t) {
    std::vector<uint8_t> mask(size_t(t.width) * t.height);
    host::RasterizeText(host::FontFor(t.font, t.weight, 1, t.height, 1.0), t.text, t.width, t.height, mask.data());
    const int colour[3] = {int(t.colour & 0xFF), int(t.colour >> 8 & 0xFF), int(t.colour >> 16 & 0xFF)};
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) {
            int c = mask[size_t(y) * t.width + x];
            if (!c) continue;
            uint32_t& p = onto.pixels[size_t(t.y + y) * onto.width + t.x + x];
            int under[3] = {int(host::Red(p)), int(host::Green(p)), int(host::Blue(p))};
            uint32_t out[3];
            for (int i = 0; i < 3; ++i) out[i] = uint32_t(std::lround(under[i] + (colour[i] - under[i]) * c / 255.0));
            p = host::Pack(out[0], out[1], out[2], 255);
        }
}

// Whether the drawing shows what it should inside a rectangle (right and
// bottom exclusive), to within rounding; otherwise names the first pixels
// that differ.
inline ::testing::AssertionResult RegionShows(const host::Canvas& drawn, const host::Canvas& expected, host::Rect r) {
    int count = 0;
    std::string first;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            uint32_t a = drawn.at(x, y), b = expected.at(x, y);
            int most = std::max({std::abs(int(host::Red(a)) - int(host::Red(b))),
                                 std::abs(int(host::Green(a)) - int(host::Green(b))),
                                 std::abs(int(host::Blue(a)) - int(host::Blue(b))),
                                 std::abs(int(host::Alpha(a)) - int(host::Alpha(b)))});
            if (most <= 2) continue;
            if (++count <= 3) {
                char line[80];
                std::snprintf(line, sizeof line, " (%d,%d) drawn %08X, expected %08X;", x, y, unsigned(a), unsigned(b));
                first += line;
            }
        }
    if (count == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count << " pixels differ, among them" << first;
}

}  // namespace test
