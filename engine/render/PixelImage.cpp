#include "engine/render/PixelImage.h"

// Static: the writer stays private to this file, whoever else includes stb.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

Color PixelImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    if (i + 3 >= rgba.size()) return Color::black();
    return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

bool PixelImage::savePng(const std::string& path, std::string* error) const {
    if (empty() || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        if (error) *error = "no pixels to write";
        return false;
    }
    // Rows are stored bottom first; image files start at the top.
    const int stride = width * 4;
    const std::uint8_t* lastRow = rgba.data() + static_cast<std::size_t>(height - 1) * stride;
    if (!stbi_write_png(path.c_str(), width, height, 4, lastRow, -stride)) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace engine
