/*
 * Collects triangles in one vertex array and describes runs of them as batches, which a backend
 * can draw front to back of the list. Quads go through addTriangle too.
 */
#include "engine/render/UiDrawList.h"

namespace engine {

void UiDrawList::addTriangle(const Texture* texture, const UiVertex& a, const UiVertex& b, const UiVertex& c,
                             Rect clip) {
    if (!texture) texture = Texture::white().get();
    // Only the last batch may grow, which preserves drawing order: textures A, B, A make three
    // batches.
    if (batches.empty() || batches.back().texture != texture || !(batches.back().clip == clip)) {
        batches.push_back({texture, static_cast<int>(vertices.size()), 0, clip});
    }
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    batches.back().vertexCount += 3;
}

void UiDrawList::addQuad(const Texture* texture, Rect s, Rect uv, Color color, Rect clip) {
    const UiVertex bl{s.x, s.y, uv.x, uv.y, color};
    const UiVertex br{s.x + s.width, s.y, uv.x + uv.width, uv.y, color};
    const UiVertex tr{s.x + s.width, s.y + s.height, uv.x + uv.width, uv.y + uv.height, color};
    const UiVertex tl{s.x, s.y + s.height, uv.x, uv.y + uv.height, color};
    addTriangle(texture, bl, br, tr, clip);
    addTriangle(texture, bl, tr, tl, clip);
}

}  // namespace engine
