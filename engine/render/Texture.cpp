/*
 * Holds a CPU buffer kept at width * height * 4 bytes, plus a version number a backend compares
 * with the one it uploaded. Bulk changes raise the version themselves, while single pixels wait
 * for apply(). The GPU slot belongs to one object and is not copied.
 */
#include "engine/render/Texture.h"

#include <algorithm>

#include "engine/render/GpuResources.h"

namespace engine {

namespace {
// Adding 0.5 before the cast rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixels_(std::move(rgba)) {
    // Short data is filled up with 255, which is opaque white, and surplus bytes are cut off.
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4, 255);
}

Texture::Texture(int width, int height, Color fill) : width_(std::max(1, width)), height_(std::max(1, height)) {
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
    for (std::size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = toByte(fill.r);
        pixels_[i + 1] = toByte(fill.g);
        pixels_[i + 2] = toByte(fill.b);
        pixels_[i + 3] = toByte(fill.a);
    }
}

Texture::~Texture() {
    if (gpuHandle)
        if (GpuResourceOwner* owner = gpu::owner()) owner->releaseTexture(*this);
}

// gpuHandle stays 0 here; otherwise both destructors would release the same GPU object.
Texture::Texture(const Texture& other)
    : smooth(other.smooth), width_(other.width_), height_(other.height_), pixels_(other.pixels_),
      version_(other.version_) {}

Texture& Texture::operator=(const Texture& other) {
    if (this != &other) {
        smooth = other.smooth;
        width_ = other.width_;
        height_ = other.height_;
        pixels_ = other.pixels_;
        ++version_;  // same GPU object, new contents: upload again
    }
    return *this;
}

void Texture::setPixels(std::vector<std::uint8_t> rgba) {
    pixels_ = std::move(rgba);
    pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4, 255);
    ++version_;
}

void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Four bytes per pixel, row by row: x = 2, y = 1 at width 4 starts at byte 24.
    const std::size_t i = (static_cast<std::size_t>(y) * width_ + x) * 4;
    pixels_[i] = toByte(c.r);
    pixels_[i + 1] = toByte(c.g);
    pixels_[i + 2] = toByte(c.b);
    pixels_[i + 3] = toByte(c.a);
}

std::shared_ptr<Texture> Texture::white() {
    static auto tex = std::make_shared<Texture>(1, 1, Color::white());
    return tex;
}

}  // namespace engine
