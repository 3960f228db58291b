/*
 * Decodes an image with stb_image, compiled into this unit, to four channels whatever the file
 * holds, and frees the decoder's buffer once copied.
 */
#include "png_image.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace test {

Png ReadPng(const std::string& path) {
    Png png;
    int channels = 0;
    uint8_t* data = stbi_load(path.c_str(), &png.width, &png.height, &channels, 4);
    if (!data) {
        ADD_FAILURE() << path << " is not a PNG: " << stbi_failure_reason();
        return png;
    }
    png.rgba.assign(data, data + size_t(png.width) * png.height * 4);
    stbi_image_free(data);
    return png;
}

}  // namespace test
