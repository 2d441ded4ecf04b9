#include "engine/render/OverlayCover.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Exactly 1: anything less lets a trace of what lies below through the blend.
constexpr float kOpaqueAlpha = 1.0f;
// Vertex positions are floats laid by the UI; half a pixel of slack still covers every pixel centre.
constexpr float kSlackPixels = 0.5f;

float area(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    return std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
}

// The six vertices from `first` form an axis-aligned opaque rectangle holding the screen.
bool coversScreen(const std::vector<UiVertex>& v, int first, float width, float height) {
    float minX = v[first].x, maxX = minX, minY = v[first].y, maxY = minY;
    for (int i = first; i < first + 6; ++i) {
        if (v[i].color.a < kOpaqueAlpha) return false;
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    if (minX > kSlackPixels || minY > kSlackPixels || maxX < width - kSlackPixels || maxY < height - kSlackPixels)
        return false;
    // Two triangles that fill their bounding box exactly, without overlapping, are its rectangle.
    const float box = (maxX - minX) * (maxY - minY);
    const float both = area(v[first], v[first + 1], v[first + 2]) + area(v[first + 3], v[first + 4], v[first + 5]);
    const float halves = std::abs(area(v[first], v[first + 1], v[first + 2]) - box * 0.5f);
    return std::abs(both - box) <= box * 1e-4f && halves <= box * 1e-4f;
}

}  // namespace

std::optional<OverlayCover> findOverlayCover(const UiDrawList& list, int width, int height,
                                             const std::function<bool(const Texture&)>& opaqueTexture) {
    if (width <= 0 || height <= 0) return std::nullopt;
    for (int b = static_cast<int>(list.batches.size()) - 1; b >= 0; --b) {
        const UiDrawList::Batch& batch = list.batches[b];
        if (batch.clip.width > 0 || !batch.texture) continue;
        for (int first = batch.firstVertex + batch.vertexCount - 6; first >= batch.firstVertex; first -= 3) {
            if (!coversScreen(list.vertices, first, static_cast<float>(width), static_cast<float>(height))) continue;
            if (!opaqueTexture(*batch.texture)) break;
            return OverlayCover{b, first};
        }
    }
    return std::nullopt;
}

bool textureIsOpaque(const Texture& texture) {
    const std::vector<std::uint8_t>& px = texture.pixels();
    for (std::size_t i = 3; i < px.size(); i += 4)
        if (px[i] != 255) return false;
    return !px.empty();
}

}  // namespace engine
