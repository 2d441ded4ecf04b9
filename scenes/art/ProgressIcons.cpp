/*
 * Draws small pictures straight into a square texture with hard-edged shapes. Each public function
 * starts with a clear Canvas2D, lays shapes on it in order, so that later ones replace what lies
 * under them, and ends with sprite(), which applies the pixels and hands the texture on. Nothing
 * is kept between calls: asking twice paints twice, so a caller that needs a picture often should
 * hold on to it.
 */
#include "scenes/art/ProgressIcons.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace scenes {
namespace {

// The shapes below use absolute pixels for this size; changing it alone crops or pads the pictures
// rather than scaling them.
constexpr int kSize = 128;  // pixels per edge
const engine::Color kClear{0, 0, 0, 0};
const engine::Color kSteel{0.78f, 0.8f, 0.84f, 1};
const engine::Color kRubber{0.12f, 0.12f, 0.14f, 1};

// Writes colours as given, with no blending or soft edges: a pixel is either in a shape or not.
class Canvas2D {
public:
    Canvas2D() : texture_(std::make_shared<engine::Texture>(kSize, kSize, kClear)) {}

    void rect(int x0, int y0, int x1, int y1, engine::Color c) {
        // x1 and y1 are exclusive, and parts beyond the canvas are cropped.
        for (int y = std::max(0, y0); y < std::min(kSize, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(kSize, x1); ++x) texture_->setPixel(x, y, c);
    }
    // A disc, or with inner > 0 a ring.
    void disc(float cx, float cy, float outer, float inner, engine::Color c) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                if (d <= outer && d >= inner) texture_->setPixel(x, y, c);
            }
    }
    // Everything inside the closed polygon `points` (even-odd rule).
    void polygon(const std::vector<engine::Vector2>& points, engine::Color c) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                bool inside = false;
                // j trails i and starts at the last point, which closes the polygon without
                // repeating its first point.
                for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const engine::Vector2 a = points[i], b = points[j];
                    // Counts edges crossed to the right of the pixel; an odd count means inside.
                    // The first test also skips level edges, so the division never meets a zero
                    // height.
                    if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x) inside = !inside;
                }
                if (inside) texture_->setPixel(x, y, c);
            }
    }
    void line(float x0, float y0, float x1, float y1, float width, engine::Color c) {
        const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float px = x + 0.5f - x0, py = y + 0.5f - y0;
                // A line of no length becomes a dot; otherwise the clamp rounds both ends.
                const float t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0;
                if (std::hypot(px - t * dx, py - t * dy) <= width / 2) texture_->setPixel(x, y, c);
            }
    }
    engine::Sprite sprite() {
        texture_->apply();
        return engine::Sprite{texture_, {0, 0, 1, 1}};
    }

private:
    std::shared_ptr<engine::Texture> texture_;
};

// Alpha is set to 1 whatever c has.
engine::Color darker(engine::Color c) { return {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, 1}; }

// Tank, seat and side panel of a trial bike, seen from the side (y up).
void paintBody(Canvas2D& p, engine::Color c) {
    p.line(22, 60, 106, 60, 10, darker(c));      // frame rail
    p.disc(54, 74, 24, 0, c);                    // tank
    p.rect(70, 76, 112, 88, kRubber);            // seat
    p.rect(16, 40, 60, 56, c);                   // side panel
    p.line(16, 56, 4, 90, 7, kSteel);            // fork stub
}

// A cylinder block with cooling fins and an exhaust.
void paintEngine(Canvas2D& p, engine::Color c) {
    p.rect(30, 22, 98, 58, darker(c));           // crankcase
    // Each fin is 6 high with a gap of 3, from y = 62 to 113. The cylinder goes on top, so 16
    // pixels of fin show on either side.
    for (int i = 0; i < 6; ++i) p.rect(36, 62 + i * 9, 92, 68 + i * 9, kSteel);  // fins
    p.rect(52, 58, 76, 114, c);                  // cylinder
    p.line(92, 36, 122, 18, 9, kSteel);          // exhaust
}

// Two wheels and a frame: the whole set of parts for one bike.
void paintKit(Canvas2D& p, engine::Color c) {
    p.disc(30, 36, 24, 15, kRubber);
    p.disc(98, 36, 24, 15, kRubber);
    p.line(30, 36, 64, 76, 8, c);
    p.line(64, 76, 98, 36, 8, c);
    p.line(64, 76, 104, 84, 8, c);
    p.line(30, 36, 64, 40, 6, darker(c));
    // Drawn last to cover the end of the lower bar.
    p.disc(64, 40, 12, 0, kSteel);
}

}  // namespace

engine::Sprite makeItemPicture(const std::string& kind, engine::Color color) {
    Canvas2D p;
    if (kind == "body")
        paintBody(p, color);
    else if (kind == "engine")
        paintEngine(p, color);
    else if (kind == "kit")
        paintKit(p, color);
    else
        p.disc(64, 64, 50, 0, color);
    return p.sprite();
}

engine::Sprite makeStar() {
    Canvas2D p;
    std::vector<engine::Vector2> points;
    for (int k = 0; k < 10; ++k) {
        const float radius = k % 2 == 0 ? 62.0f : 25.0f;
        // Even k are tips, odd k the notches between them: k = 0 gives the top tip (64, 124), k =
        // 1 a notch near (49, 82).
        const float angle = 1.5707963f + k * 0.62831853f;  // from the top, a tenth of a turn apart
        points.push_back({64 + radius * std::cos(angle), 62 + radius * std::sin(angle)});
    }
    p.polygon(points, engine::Color::white());
    return p.sprite();
}

engine::Sprite makeDisc() {
    Canvas2D p;
    p.disc(64, 64, 63, 0, engine::Color::white());
    return p.sprite();
}

}  // namespace scenes
