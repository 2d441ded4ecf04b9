#pragma once
// Texture: RGBA8 pixels on the CPU; a GPU backend uploads them on first use and
// again whenever version() changes. Sprites are rectangles of a texture.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const Rect&) const = default;
};

class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);
    Texture(int width, int height, Color fill);
    // Frees the GPU copy, if a backend made one.
    ~Texture();
    // A copy shares no GPU copy with the original; it uploads its own when first drawn.
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    void setPixels(std::vector<std::uint8_t> rgba);
    void setPixel(int x, int y, Color c);
    // Call after a batch of setPixel; bumps the version so the GPU copy refreshes.
    void apply() { ++version_; }
    std::uint64_t version() const { return version_; }
    // Sample filtering: smooth for pictures, nearest for pixel art and masks.
    bool smooth = true;

    // A shared 1x1 white texture, for plain-colour quads.
    static std::shared_ptr<Texture> white();

    // Backend slot: the GPU object and the version it holds. Owned by the backend.
    mutable unsigned gpuHandle = 0;
    mutable std::uint64_t gpuVersion = 0;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect uv{0, 0, 1, 1};  // in texture space, 0..1, origin bottom-left
};

}  // namespace engine
