/*
 * Turns a module's bitmap resource into top-down RGBA pixels. The header is checked first, then
 * the palette and pixel positions are worked out from it, and each stored row is converted through
 * one packing helper. Any failed check gives up the whole bitmap, so a caller never gets a partly
 * decoded picture.
 */
#include "bitmap.h"

namespace host {

namespace {

uint32_t Rgba(uint8_t r, uint8_t g, uint8_t b) {
    uint32_t alpha = (r | g | b) ? 0xFF000000u : 0;
    return alpha | uint32_t(b) << 16 | uint32_t(g) << 8 | r;
}

}  // namespace

Result<Bitmap> LoadBitmapResource(HMODULE module, int resource_id) {
    auto fail = [&](const std::string& reason) {
        return Failure("bitmap " + std::to_string(resource_id) + ": " + reason);
    };
    // A resource number travels in 16 bits: without this check 65537 would be looked up as 1.
    if (resource_id <= 0 || resource_id > 0xFFFF) return fail("not a resource number");
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resource_id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (!found) return fail("no such resource in the module");
    DWORD size = SizeofResource(module, found);
    auto* data = static_cast<const uint8_t*>(LockResource(LoadResource(module, found)));
    if (!data || size < sizeof(BITMAPINFOHEADER)) return fail("truncated");
    BITMAPINFOHEADER info;
    memcpy(&info, data, sizeof info);
    // The lower height bound also keeps the negation below from overflowing on the most negative
    // integer.
    if (info.biSize < sizeof info || info.biWidth <= 0 || info.biHeight == 0 || info.biWidth > 4096 ||
        info.biHeight > 4096 || info.biHeight < -4096)
        return fail("bad header");
    if (info.biCompression != BI_RGB) return fail("compressed");
    if (info.biBitCount != 8 && info.biBitCount != 24) return fail("unsupported depth");
    Bitmap bitmap;
    bitmap.width = info.biWidth;
    bitmap.height = info.biHeight < 0 ? -info.biHeight : info.biHeight;
    bitmap.bits_per_pixel = info.biBitCount;
    // Zero colours used means a full 256-entry palette; at 24 bits the count is ignored and pixels
    // follow the header directly.
    size_t colours = info.biBitCount == 8 ? (info.biClrUsed ? info.biClrUsed : 256) : 0;
    if (colours > 256) return fail("bad palette");
    const uint8_t* palette = data + info.biSize;
    const uint8_t* pixels = palette + colours * 4;
    // Rows are padded to four bytes: 5 pixels at 24 bits take 15 bytes, stored as 16.
    size_t row_bytes = (size_t(bitmap.width) * info.biBitCount / 8 + 3) & ~size_t(3);
    if (size_t(pixels - data) + row_bytes * bitmap.height > size) return fail("truncated");
    bitmap.rgba.resize(size_t(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        // A positive height means the bottom row is stored first: with 10 rows, output row 0 reads
        // stored row 9.
        const uint8_t* row = pixels + row_bytes * size_t(info.biHeight > 0 ? bitmap.height - 1 - y : y);
        for (int x = 0; x < bitmap.width; ++x) {
            uint32_t& out = bitmap.rgba[size_t(y) * bitmap.width + x];
            if (info.biBitCount == 24) {
                // Pixels, like palette entries, are stored blue, green, red.
                out = Rgba(row[x * 3 + 2], row[x * 3 + 1], row[x * 3]);
            } else {
                size_t index = row[x];
                if (index >= colours) return fail("pixel outside the palette");
                out = Rgba(palette[index * 4 + 2], palette[index * 4 + 1], palette[index * 4]);
            }
        }
    }
    return bitmap;
}

}  // namespace host
