/*
 * Copies the canvas's premultiplied pixels into straight colours, then lets the encoder stream
 * them through Append into a file that is removed again if a write failed.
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

namespace host {

namespace {

// A short write goes unreported here but sets the stream's error flag, which WritePng reads
// afterwards.
void Append(void* context, void* data, int size) {
    auto* file = static_cast<std::FILE*>(context);
    std::fwrite(data, 1, size_t(size), file);
}

}  // namespace

Status WritePng(const Canvas& canvas, const std::string& path) {
    auto fail = [&](const std::string& why) { return Failure(path + ": " + why); };
    if (canvas.width <= 0 || canvas.height <= 0) return fail("nothing to write: the picture is empty");
    std::vector<uint32_t> straight(canvas.pixels.size());
    for (size_t i = 0; i < straight.size(); ++i) {
        uint32_t p = canvas.pixels[i], a = Alpha(p);
        if (a == 0 || a == 255) {
            straight[i] = a ? p : 0;
            continue;
        }
        // Rounds to nearest: at alpha 128 a stored 64 becomes (16320 + 64) / 128 = 128. The cap
        // holds a colour larger than its alpha to 255.
        auto un = [&](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
        straight[i] = Pack(un(Red(p)), un(Green(p)), un(Blue(p)), a);
    }
    std::FILE* file = _wfopen(Wide(path).c_str(), L"wb");
    if (!file) return fail(std::string("cannot be written: ") + std::strerror(errno));
    int written =
        stbi_write_png_to_func(Append, file, canvas.width, canvas.height, 4, straight.data(), canvas.width * 4);
    bool failed = std::ferror(file) != 0;
    // Closing flushes what is still buffered, so a full disk may show only here.
    if (std::fclose(file) != 0) failed = true;
    if (!written || failed) {
        _wremove(Wide(path).c_str());
        return fail("writing failed (disk full?)");
    }
    return {};
}

}  // namespace host
