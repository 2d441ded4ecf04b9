#pragma once
// 2D overlay geometry for one frame, in window pixels with the origin at the bottom-left.
// The UI fills it; the render backend draws it over the 3D scene, in order, with alpha blending.
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

struct UiVertex {
    float x, y;  // pixels
    float u, v;  // texture coordinates, origin bottom-left
    Color color;
};

class UiDrawList {
public:
    struct Batch {
        const Texture* texture;  // never null: plain colour uses Texture::white()
        int firstVertex;
        int vertexCount;  // triangles: a multiple of 3
        Rect clip;        // scissor in pixels; width 0 = no clipping
    };

    void clear() {
        vertices.clear();
        batches.clear();
    }
    void addTriangle(const Texture* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c,
                     Rect clip = {});
    // An axis-aligned quad; uv is the texture rectangle shown.
    void addQuad(const Texture* texture, Rect screen, Rect uv, Color color, Rect clip = {});

    std::vector<UiVertex> vertices;
    std::vector<Batch> batches;
};

}  // namespace engine
