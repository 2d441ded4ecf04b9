/*
 * Builds PNG bytes in memory for tests: pngRedTopRow paints an RGBA buffer and encodes it, and
 * withHeaderSize can then overwrite the size in that result, so that header and pixel data
 * disagree.
 */
#include "tests/net/TestImages.h"

#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

std::string pngRedTopRow(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = y == 0 ? 255 : 0;
            p[1] = 0;
            p[2] = y == 0 ? 0 : 255;
            p[3] = 255;
        }
    std::string out;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
        },
        &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::string withHeaderSize(std::string png, std::uint32_t width, std::uint32_t height) {
    // Signature (8), IHDR length (4) and type (4), then width and height, big-endian.
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    // A string too short to hold both fields comes back unchanged. Otherwise a width of 1024 puts
    // the bytes 0, 0, 4, 0 at offsets 16 to 19; the IHDR checksum is not recomputed.
    if (png.size() >= 24) {
        put(16, width);
        put(20, height);
    }
    return png;
}
