#pragma once
// PixelImage: RGBA8 pixels read back from the screen, rows from the bottom up (the same origin
// as screen positions), and writing them as PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, bottom row first

    bool empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y) with y counted from the bottom; black outside the image.
    Color pixel(int x, int y) const;
    // Writes a PNG (top row first, as image files are). False with a reason on failure.
    bool savePng(const std::string& path, std::string* error = nullptr) const;
};

}  // namespace engine
