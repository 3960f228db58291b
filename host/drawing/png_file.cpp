/*
 * Converts a canvas to PNG bytes in memory and PNG bytes to a picture, leaving the format itself
 * to stb. File access stays out of stb: WritePng opens the path itself, as wide text, and writes
 * what EncodePng returns, while DecodePng takes bytes already read.
 */
#include "png_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "wide_text.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
// Static, so that the tests' own reader of PNG files may link beside it.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace host {

namespace {

// The context is the string EncodePng passes along; appending keeps the bytes whole however many
// pieces stb delivers.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size_t(size));
}

}  // namespace

std::string EncodePng(const Canvas& canvas) {
    if (canvas.width <= 0 || canvas.height <= 0) return {};
    std::vector<uint32_t> straight(canvas.pixels.size());
    for (size_t i = 0; i < straight.size(); ++i) {
        uint32_t p = canvas.pixels[i], a = Alpha(p);
        // Alpha 0 would divide by zero below, and opaque colours need no change.
        if (a == 0 || a == 255) {
            straight[i] = a ? p : 0;
            continue;
        }
        // Undoes the premultiplying, rounded: 100 at alpha 128 becomes 199. The cap keeps a colour
        // larger than its alpha within a byte.
        auto un = [&](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        straight[i] = Pack(un(Red(p)), un(Green(p)), un(Blue(p)), a);
    }
    std::string bytes;
    if (!stbi_write_png_to_func(Append, &bytes, canvas.width, canvas.height, 4, straight.data(), canvas.width * 4))
        return {};
    return bytes;
}

Status WritePng(const Canvas& canvas, const std::string& path) {
    auto fail = [&](const std::string& why) { return Failure(path + ": " + why); };
    if (canvas.width <= 0 || canvas.height <= 0) return fail("nothing to write: the picture is empty");
    // Encoding precedes opening, because "wb" empties an existing file.
    std::string bytes = EncodePng(canvas);
    if (bytes.empty()) return fail("the picture could not be made into a PNG");
    std::FILE* file = _wfopen(Wide(path).c_str(), L"wb");
    if (!file) return fail(std::string("cannot be written: ") + std::strerror(errno));
    bool failed = std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size();
    // Closing flushes buffered bytes, so a full disk may show only here.
    if (std::fclose(file) != 0) failed = true;
    if (failed) {
        // Leaves no truncated PNG behind.
        _wremove(Wide(path).c_str());
        return fail("writing failed (disk full?)");
    }
    return {};
}

Result<PngPicture> DecodePng(const std::string& bytes, const std::string& name) {
    PngPicture picture;
    int channels = 0;
    // The final 4 makes stb expand every picture to RGBA, so the copy below can count on four
    // bytes a pixel.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()),
                                          &picture.width, &picture.height, &channels, 4);
    if (!data) return Failure(name + ": not a PNG picture: " + stbi_failure_reason());
    picture.pixels.resize(size_t(picture.width) * picture.height);
    std::memcpy(picture.pixels.data(), data, picture.pixels.size() * 4);
    stbi_image_free(data);
    return picture;
}

}  // namespace host
