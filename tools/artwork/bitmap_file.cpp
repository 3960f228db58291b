/*
 * Builds a whole uncompressed bitmap in memory and writes it out in one go. WriteBmp first refuses
 * images with opaque pure black, because black is what marks transparency in the file, and then
 * picks the 24-bit or the palette form. For the palette form the opaque colours are counted,
 * reduced by median cut to at most 255 averages, and each pixel is stored as the index of its
 * nearest average, with index 0 kept for transparent pixels. Both forms begin with Headers, so the
 * row size passed to it must match the bytes the row loops append.
 */
#include "bitmap_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <vector>

namespace art {

namespace {

using Triple = std::array<int, 3>;

// A distinct colour and the number of opaque pixels that have it; the count weights both the
// medians and the averages.
struct WeightedColour {
    Triple rgb;
    long count;
};

// Median cut over the opaque colours: split the box with the widest channel
// at its weighted median until there are as many boxes as palette entries.
std::vector<Triple> MedianCut(std::vector<WeightedColour> colours, size_t entries) {
    using Box = std::vector<WeightedColour>;
    // The list must not be empty, since the averages below divide by the pixel count; Bmp8 checks
    // this before calling.
    std::vector<Box> boxes{std::move(colours)};
    // Returns the largest spread of the three channels and stores which channel it was; on a tie
    // the earlier channel wins.
    auto widest = [](const Box& box, int& channel) {
        int best = -1;
        for (int c = 0; c < 3; ++c) {
            auto [lo, hi] =
                std::minmax_element(box.begin(), box.end(), [c](auto& a, auto& b) { return a.rgb[c] < b.rgb[c]; });
            if (hi->rgb[c] - lo->rgb[c] > best) best = hi->rgb[c] - lo->rgb[c], channel = c;
        }
        return best;
    };
    while (boxes.size() < entries) {
        size_t pick = boxes.size();
        int pick_range = 0, pick_channel = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            // A box with a single colour counts as range 0 and is therefore never picked for
            // splitting.
            int channel = 0, range = boxes[i].size() > 1 ? widest(boxes[i], channel) : 0;
            if (range > pick_range) pick = i, pick_range = range, pick_channel = channel;
        }
        // Nothing is left to split when there are fewer distinct colours than entries; the palette
        // then simply comes out shorter.
        if (pick == boxes.size()) break;
        Box& box = boxes[pick];
        std::sort(box.begin(), box.end(), [c = pick_channel](auto& a, auto& b) { return a.rgb[c] < b.rgb[c]; });
        long total = 0, half = 0;
        for (auto& w : box) total += w.count;
        // Counts of 5, 1, 2 total 8, and the first colour already reaches half, so the cut is 1.
        size_t cut = 1;
        for (; cut < box.size(); ++cut) {
            half += box[cut - 1].count;
            if (half * 2 >= total) break;
        }
        // With counts 1, 1, 6 the loop runs out at cut 3, which would leave the upper box empty;
        // the clamp makes it 2.
        cut = std::clamp<size_t>(cut, 1, box.size() - 1);
        Box upper(box.begin() + long(cut), box.end());
        box.resize(cut);
        // Adding a box can move the vector's storage, so the reference box must not be used after
        // this.
        boxes.push_back(std::move(upper));
    }
    std::vector<Triple> palette;
    for (auto& box : boxes) {
        double sum[3] = {0, 0, 0}, n = 0;
        for (auto& w : box) {
            for (int c = 0; c < 3; ++c) sum[c] += double(w.rgb[c]) * w.count;
            n += w.count;
        }
        Triple mean{int(sum[0] / n + 0.5), int(sum[1] / n + 0.5), int(sum[2] / n + 0.5)};
        // Very dark colours can average to black, for example (1,0,0), (0,1,0) and (0,0,1), and
        // would then look transparent.
        if (mean == Triple{0, 0, 0}) mean = {1, 1, 1};
        palette.push_back(mean);
    }
    return palette;
}

// Low byte first, as the format requires: 2835 is 0x0B13 and goes out as 13 0B.
void Put16(std::vector<uint8_t>& out, uint32_t v) { out.push_back(v & 0xFF), out.push_back((v >> 8) & 0xFF); }
void Put32(std::vector<uint8_t>& out, uint32_t v) { Put16(out, v & 0xFFFF), Put16(out, v >> 16); }

std::vector<uint8_t> Headers(const Image& image, int bits, uint32_t palette_entries, uint32_t row_bytes) {
    // Pixel data follows the two headers and the palette: at byte 1078 with 256 entries, at 54
    // with none.
    uint32_t offset = 14 + 40 + palette_entries * 4;
    uint32_t data = row_bytes * uint32_t(image.height);
    std::vector<uint8_t> out{'B', 'M'};
    Put32(out, offset + data), Put32(out, 0), Put32(out, offset);
    // A positive height means the bottom row is stored first, which is why the writers below count
    // y downwards.
    Put32(out, 40), Put32(out, uint32_t(image.width)), Put32(out, uint32_t(image.height));
    Put16(out, 1), Put16(out, uint16_t(bits)), Put32(out, 0), Put32(out, data);
    Put32(out, 2835), Put32(out, 2835), Put32(out, palette_entries), Put32(out, 0);
    return out;
}

bool Save(const std::vector<uint8_t>& bytes, const std::string& path, std::string* error) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    // A stream that failed to open stays failed through the write, so this one test covers that
    // case too.
    if (!out) *error = "cannot write " + path;
    return bool(out);
}

bool OpaqueBlack(const Pixel& p) { return p.opaque && p.r == 0 && p.g == 0 && p.b == 0; }

std::vector<uint8_t> Bmp8(const Image& image) {
    std::map<Triple, long> counts;
    for (const Pixel& p : image.pixels)
        if (p.opaque) ++counts[{p.r, p.g, p.b}];
    std::vector<WeightedColour> colours;
    for (auto& [rgb, n] : counts) colours.push_back({rgb, n});
    std::vector<Triple> palette{{0, 0, 0}};
    if (!colours.empty()) {
        // 255, not 256, because entry 0 is already taken by black.
        std::vector<Triple> cut = MedianCut(colours, 255);
        palette.insert(palette.end(), cut.begin(), cut.end());
    }
    std::map<Triple, uint8_t> index_of;
    // Remembers the answer for each colour, so the palette is searched once per distinct colour.
    // The search starts at entry 1 so that no opaque pixel gets the transparent index.
    auto nearest = [&](const Triple& c) {
        auto it = index_of.find(c);
        if (it != index_of.end()) return it->second;
        size_t best = 1;
        long best_d = -1;
        for (size_t i = 1; i < palette.size(); ++i) {
            long d = 0;
            for (int k = 0; k < 3; ++k) d += long(palette[i][k] - c[k]) * (palette[i][k] - c[k]);
            if (best_d < 0 || d < best_d) best = i, best_d = d;
        }
        return index_of[c] = uint8_t(best);
    };
    // Rows are padded to a multiple of four bytes: a width of 138 gives 140.
    uint32_t row_bytes = (uint32_t(image.width) + 3) & ~3u;
    std::vector<uint8_t> out = Headers(image, 8, 256, row_bytes);
    // The header announces 256 entries, so unused ones are filled with black. Entries are stored
    // blue, green, red, zero.
    for (size_t i = 0; i < 256; ++i) {
        Triple c = i < palette.size() ? palette[i] : Triple{0, 0, 0};
        out.push_back(uint8_t(c[2])), out.push_back(uint8_t(c[1])), out.push_back(uint8_t(c[0])), out.push_back(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Pixel& p = image.at(x, y);
            out.push_back(p.opaque ? nearest({p.r, p.g, p.b}) : 0);
        }
        out.resize(out.size() + row_bytes - uint32_t(image.width), 0);
    }
    return out;
}

// The opaque flag is not looked at here: transparent pixels come out black only because the image
// holds them as zero.
std::vector<uint8_t> Bmp24(const Image& image) {
    uint32_t row_bytes = (uint32_t(image.width) * 3 + 3) & ~3u;
    std::vector<uint8_t> out = Headers(image, 24, 0, row_bytes);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Pixel& p = image.at(x, y);
            out.push_back(p.b), out.push_back(p.g), out.push_back(p.r);
        }
        out.resize(out.size() + row_bytes - uint32_t(image.width) * 3, 0);
    }
    return out;
}

}  // namespace

bool WriteBmp(const Image& image, int bits_per_pixel, const std::string& path, std::string* error) {
    if (std::any_of(image.pixels.begin(), image.pixels.end(), OpaqueBlack)) {
        *error = path + ": an opaque pixel is pure black and would turn transparent";
        return false;
    }
    // Any depth other than 24 gives the palette form.
    return Save(bits_per_pixel == 24 ? Bmp24(image) : Bmp8(image), path, error);
}

}  // namespace art
