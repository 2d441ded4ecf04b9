#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"

namespace engine {

namespace {

// The point where the ray from the rectangle's centre at `angle` (radians, counter-clockwise
// from +x) leaves the rectangle, in 0..1 coordinates of the rectangle.
Vector2 edgePoint(float angle) {
    const float dx = std::cos(angle), dy = std::sin(angle);
    const float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
    return {0.5f + dx * t, 0.5f + dy * t};
}

float originAngle(FillOrigin o) {
    switch (o) {
        case FillOrigin::Right: return 0;
        case FillOrigin::Top: return Mathf::PI * 0.5f;
        case FillOrigin::Left: return Mathf::PI;
        case FillOrigin::Bottom: return Mathf::PI * 1.5f;
    }
    return 0;
}

}  // namespace

void Image::setNativeSize() {
    if (!sprite || !sprite->texture) return;
    if (RectTransform* rt = rectTransform()) {
        const float w = sprite->texture->width() * sprite->uv.width;
        const float h = sprite->texture->height() * sprite->uv.height;
        rt->anchorMax = rt->anchorMin;
        rt->sizeDelta = {w, h};
    }
}

Rect Image::drawRect(const Rect& r) const {
    if (!preserveAspect || !sprite || !sprite->texture || r.width <= 0 || r.height <= 0) return r;
    const float sw = sprite->texture->width() * sprite->uv.width;
    const float sh = sprite->texture->height() * sprite->uv.height;
    if (sw <= 0 || sh <= 0) return r;
    const float k = std::min(r.width / sw, r.height / sh);
    const float w = sw * k, h = sh * k;
    return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

void Image::populate(UiPainter& p) {
    const Color c = drawColor();
    if (c.a <= 0) return;
    const Rect r = drawRect(p.rect());
    const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : Texture::white().get();
    const Rect uv = sprite && sprite->texture ? sprite->uv : Rect{0, 0, 1, 1};
    if (type == ImageType::Simple) return p.quad(r, uv, tex, c);

    const float fill = Mathf::clamp01(fillAmount);
    if (fill <= 0) return;
    // Points in 0..1 of the rectangle map to both the drawn rectangle and the sprite's uv.
    auto at = [&](Vector2 f) { return Vector2{r.x + f.x * r.width, r.y + f.y * r.height}; };
    auto uvAt = [&](Vector2 f) { return Vector2{uv.x + f.x * uv.width, uv.y + f.y * uv.height}; };
    auto part = [&](Vector2 f0, Vector2 f1) {
        p.quad({at(f0).x, at(f0).y, at(f1).x - at(f0).x, at(f1).y - at(f0).y},
               {uvAt(f0).x, uvAt(f0).y, uvAt(f1).x - uvAt(f0).x, uvAt(f1).y - uvAt(f0).y}, tex, c);
    };

    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == FillOrigin::Right) return part({1 - fill, 0}, {1, 1});
            return part({0, 0}, {fill, 1});
        case FillMethod::Vertical:
            if (fillOrigin == FillOrigin::Top) return part({0, 1 - fill}, {1, 1});
            return part({0, 0}, {1, fill});
        case FillMethod::Radial360: {
            // A fan from the centre through the rectangle's edge, from the origin's edge midpoint
            // round by fill × 360°, with a point at every corner passed on the way.
            const float dir = fillClockwise ? -1.0f : 1.0f;
            const float start = originAngle(fillOrigin);
            const float sweep = fill * 2 * Mathf::PI;
            // Distances travelled from the start, in the fill direction: the corners passed
            // (they lie at 45° + k·90°), then the end.
            std::vector<float> steps{0};
            for (int k = 0; k < 4; ++k) {
                const float corner = Mathf::PI * (0.25f + 0.5f * static_cast<float>(k));
                float d = std::fmod(dir * (corner - start), 2 * Mathf::PI);
                if (d < 0) d += 2 * Mathf::PI;
                if (d > 1e-5f && d < sweep - 1e-5f) steps.push_back(d);
            }
            std::sort(steps.begin(), steps.end());
            steps.push_back(sweep);
            std::vector<float> angles;
            for (float d : steps) angles.push_back(start + dir * d);
            const Vector2 centre{0.5f, 0.5f};
            for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
                const Vector2 e0 = edgePoint(angles[i]), e1 = edgePoint(angles[i + 1]);
                p.triangle(at(centre), at(e0), at(e1), uvAt(centre), uvAt(e0), uvAt(e1), tex, c);
            }
            return;
        }
    }
}

}  // namespace engine
