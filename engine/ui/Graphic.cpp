/*
 * Turns a graphic's local shapes into window-pixel geometry for the draw list, passing the
 * painter's clip rectangle along with it. quad() splits a rectangle into two triangles sharing the
 * bottom-left to top-right diagonal. The painter keeps references to the list and layout, so both
 * must outlive it.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

void UiPainter::triangle(Vector2 a, Vector2 b, Vector2 c, Vector2 uvA, Vector2 uvB, Vector2 uvC,
                         const Texture* texture, Color color) {
    const Affine2D& m = layout_.toScreen;
    const Vector2 pa = m.apply(a), pb = m.apply(b), pc = m.apply(c);
    list_.addTriangle(texture, {pa.x, pa.y, uvA.x, uvA.y, color}, {pb.x, pb.y, uvB.x, uvB.y, color},
                      {pc.x, pc.y, uvC.x, uvC.y, color}, clip_);
}

void UiPainter::quad(Rect r, Rect uv, const Texture* texture, Color color) {
    const Vector2 bl{r.x, r.y}, br{r.x + r.width, r.y}, tr{r.x + r.width, r.y + r.height}, tl{r.x, r.y + r.height};
    const Vector2 uvBl{uv.x, uv.y}, uvBr{uv.x + uv.width, uv.y}, uvTr{uv.x + uv.width, uv.y + uv.height},
        uvTl{uv.x, uv.y + uv.height};
    triangle(bl, br, tr, uvBl, uvBr, uvTr, texture, color);
    triangle(bl, tr, tl, uvBl, uvTr, uvTl, texture, color);
}

void UiPainter::snappedQuad(Rect r, Rect uv, const Texture* texture, Color color) {
    const Affine2D& m = layout_.toScreen;
    // A rotated, skewed or mirrored map cannot be expressed as an upright rectangle of positive
    // size, so it takes the triangle path.
    if (!m.axisAligned() || m.a <= 0 || m.d <= 0) return quad(r, uv, texture, color);
    const Vector2 p = m.apply({r.x, r.y});
    // Only the corner is rounded: x = 10.4 with width 7.5 becomes 10, still 7.5 wide.
    const Rect s{std::round(p.x), std::round(p.y), r.width * m.a, r.height * m.d};
    list_.addQuad(texture, s, uv, color, clip_);
}

void Graphic::Awake() { ensureRectTransform(gameObject()); }

}  // namespace engine
