/*
 * Paints each menu picture pixel by pixel and keeps it for later calls. A public function looks in
 * its own static map; on a miss, a paint function fills a Canvas with layers from back to front
 * and copies the result into a new Texture. Shapes are functions that give roughly the distance in
 * pixels to their edge, positive inside, so std::min cuts shapes against each other and std::max
 * joins them. Coordinates are fixed pixels for the canvas size at the top of each paint function,
 * so the two must change together.
 */
#include "scenes/art/MenuArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/Mathf.h"

using engine::Color;
using engine::Sprite;
using engine::Texture;

namespace scenes::MenuArt {
namespace {

// A small painter over RGBA pixels, y from the bottom as textures are.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w * h), Color{0, 0, 0, 0}) {}
    int w() const { return w_; }
    int h() const { return h_; }

    // Lays c over the pixel with straight, not premultiplied, alpha. White at alpha 0.5 over
    // opaque black gives mid grey at alpha 1; over a clear pixel c goes in unchanged. Points off
    // the canvas are dropped, so shapes may overhang it.
    void blend(int x, int y, Color c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        Color& d = px_[static_cast<std::size_t>(y * w_ + x)];
        const float a = c.a + d.a * (1 - c.a);
        // Both layers are clear here; going on would divide by zero.
        if (a <= 0) return;
        d = Color{(c.r * c.a + d.r * d.a * (1 - c.a)) / a, (c.g * c.a + d.g * d.a * (1 - c.a)) / a,
                  (c.b * c.a + d.b * d.a * (1 - c.a)) / a, a};
    }
    // Fills every pixel for which `inside` gives a coverage above 0 (soft edges: 0..1).
    void fill(const std::function<float(float x, float y)>& coverage, Color c) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                // Sampled at the pixel's centre. The clamp lets shapes return plain distances such
                // as -20 or 15 instead of a true 0..1 coverage.
                const float k = engine::Mathf::clamp01(coverage(x + 0.5f, y + 0.5f));
                if (k > 0) blend(x, y, Color{c.r, c.g, c.b, c.a * k});
            }
    }
    void gradient(Color bottom, Color top) {
        for (int y = 0; y < h_; ++y) {
            // Dividing by h_ - 1 makes the top row exactly `top`; the max keeps a canvas one row
            // high from dividing by zero.
            const float t = static_cast<float>(y) / static_cast<float>(std::max(1, h_ - 1));
            const Color c{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                          bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t};
            for (int x = 0; x < w_; ++x) blend(x, y, c);
        }
    }
    Sprite sprite() const {
        auto tex = std::make_shared<Texture>(w_, h_, Color{0, 0, 0, 0});
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) tex->setPixel(x, y, px_[static_cast<std::size_t>(y * w_ + x)]);
        tex->apply();
        return Sprite{tex};
    }

private:
    int w_, h_;
    std::vector<Color> px_;
};

// Coverage of a rounded rectangle (x0, y0)-(x1, y1) with corner radius r, anti-aliased.
float roundedRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
    // The nearest point of the rectangle shrunk by r; the distance to it, less r, rounds the
    // corners. With edges at 9 and 119 and r = 16, x is clamped to 25..103, so a point on the left
    // edge is 16 away and gets coverage 0.5. Both sides must be at least 2r long, or the clamp's
    // bounds cross.
    const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    const float d = std::hypot(x - cx, y - cy) - r;
    return 0.5f - d;
}

// Coverage runs from 1 at half a pixel inside the edge to 0 at half a pixel outside it.
float circle(float x, float y, float cx, float cy, float r) { return 0.5f - (std::hypot(x - cx, y - cy) - r); }

// Coverage of a thick line segment.
float segment(float x, float y, float ax, float ay, float bx, float by, float half) {
    const float vx = bx - ax, vy = by - ay;
    // Where the point falls along the segment, from 0 at a to 1 at b. The clamp gives the line
    // round ends. The two ends must differ, or this divides zero by zero.
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return 0.5f - (std::hypot(x - (ax + vx * t), y - (ay + vy * t)) - half);
}

Color hex(unsigned rgb, float a = 1) { return Color::fromHex(rgb) * Color{1, 1, 1, a}; }

Sprite paintEnvironment(int stage) {
    Canvas c(320, 180);
    const float w = static_cast<float>(c.w());
    switch (stage) {
        case 0:  // desert: warm sky, sun, two rows of dunes, a cactus
            c.gradient(hex(0xf6b26b), hex(0x6fa8dc));
            c.fill([](float x, float y) { return circle(x, y, 240, 120, 26); }, hex(0xfff2cc));
            // The dune line's height less y, so everything below the line is filled. It swings
            // between 42 and 78, about 1.3 waves across the picture.
            c.fill([w](float x, float y) { return 60 + 18 * std::sin(x / w * 6.28f * 1.3f) - y; }, hex(0xe69138));
            c.fill([w](float x, float y) { return 38 + 12 * std::sin(x / w * 6.28f * 2.1f + 1.5f) - y; }, hex(0xf1c232));
            c.fill([](float x, float y) { return segment(x, y, 70, 40, 70, 95, 5); }, hex(0x38761d));
            c.fill([](float x, float y) { return segment(x, y, 70, 70, 55, 80, 4); }, hex(0x38761d));
            c.fill([](float x, float y) { return segment(x, y, 55, 80, 55, 92, 4); }, hex(0x38761d));
            break;
        case 1:  // snow: cold sky, white peaks, pines
            c.gradient(hex(0xcfe2f3), hex(0x3d85c6));
            c.fill([](float x, float y) { return std::min(140 - std::fabs(x - 110) * 1.1f - y, 1.0f); }, hex(0x9fc5e8));
            c.fill([](float x, float y) { return std::min(120 - std::fabs(x - 230) * 0.9f - y, 1.0f); }, hex(0xb4cde6));
            // The snow cap repeats the first peak's slopes and cuts them off below y = 110, so a
            // change to that peak must be made here too. The next line does the same for the
            // second peak, above y = 92.
            c.fill([](float x, float y) { return std::min(140 - std::fabs(x - 110) * 1.1f - y, y - 110); }, hex(0xffffff));
            c.fill([](float x, float y) { return std::min(120 - std::fabs(x - 230) * 0.9f - y, y - 92); }, hex(0xffffff));
            c.fill([w](float x, float y) { return 40 + 6 * std::sin(x / w * 6.28f) - y; }, hex(0xf3f6fa));
            // Each tree is a triangle with its tip at y = 75, cut off at 38, where it is about 17
            // pixels wide to either side.
            for (float px : {40.0f, 60.0f, 285.0f})
                c.fill([px](float x, float y) { return std::min(75 - std::fabs(x - px) * 2.2f - y, y - 38); }, hex(0x274e13));
            break;
        default:  // ship: sea, a cargo ship's hull and containers, gulls
            c.gradient(hex(0xfce5cd), hex(0x6d9eeb));
            c.fill([](float, float y) { return 55 - y; }, hex(0x1c4587));
            // The hull narrows downward: at the deck, y = 85, it runs from x = 40 to 290, at its
            // bottom, y = 45, from 60 to 278. It is painted after the sea, whose top is at 55, and
            // so covers it.
            c.fill([](float x, float y) {
                return std::min({y - 45.0f, 85 - y, x - 40 - (85 - y) * 0.5f, 290 - x - (85 - y) * 0.3f});
            }, hex(0x990000));
            c.fill([](float x, float y) { return std::min({y - 85.0f, 100 - y, x - 60, 270 - x}); }, hex(0x666666));
            {
                const unsigned boxes[] = {0x3c78d8, 0xe69138, 0x6aa84f, 0xcc0000, 0xf1c232};
                for (int i = 0; i < 5; ++i) {
                    // Boxes are 34 wide and start every 38 pixels, which leaves gaps of 4. The
                    // last spans 222 to 256, and the pale block painted next covers it from 240
                    // on.
                    const float bx = 70.0f + static_cast<float>(i) * 38;
                    c.fill([bx](float x, float y) { return std::min({y - 100.0f, 122 - y, x - bx, bx + 34 - x}); },
                           hex(boxes[i]));
                }
            }
            c.fill([](float x, float y) { return std::min({y - 100.0f, 150 - y, x - 240, 262 - x}); }, hex(0xeeeeee));
            for (float gx : {60.0f, 90.0f})
                c.fill([gx](float x, float y) {
                    // Two strokes that meet at the low point (gx, 145) form the wings.
                    return std::max(segment(x, y, gx - 8, 150, gx, 145, 1.2f), segment(x, y, gx, 145, gx + 8, 150, 1.2f));
                }, hex(0x333333));
            break;
    }
    return c.sprite();
}

Sprite paintFace(LevelFace face) {
    Canvas c(128, 128);
    // Any face that is neither Completed nor Next gets the greys.
    const Color fill = face == LevelFace::Completed ? hex(0x43a047) : face == LevelFace::Next ? hex(0xff9800) : hex(0x555a64);
    const Color rim = face == LevelFace::Completed ? hex(0x1b5e20) : face == LevelFace::Next ? hex(0xfff176) : hex(0x33363d);
    // The rim is a full plate; the fill, inset 7 pixels further, leaves only its border showing.
    // The corners outside it stay clear.
    c.fill([](float x, float y) { return roundedRect(x, y, 2, 2, 126, 126, 22); }, rim);
    c.fill([](float x, float y) { return roundedRect(x, y, 9, 9, 119, 119, 16); }, fill);
    // A faint white gloss over the fill from y = 70 up, cut to the fill's outline so that it
    // doesn't spill onto the rim.
    c.fill([](float x, float y) { return std::min(roundedRect(x, y, 9, 9, 119, 119, 16), y - 70); },
           Color{1, 1, 1, 0.12f});
    if (face == LevelFace::Completed) {  // a tick in the lower right corner
        c.fill([](float x, float y) {
            return std::max(segment(x, y, 84, 28, 94, 18, 4), segment(x, y, 94, 18, 112, 40, 4));
        }, hex(0xffffff));
    }
    return c.sprite();
}

Sprite paintPadlock() {
    Canvas c(64, 64);
    // The shackle: a half ring above the body.
    c.fill([](float x, float y) { return y > 36 ? 0.5f - (std::fabs(std::hypot(x - 32, y - 38) - 12) - 3.5f) : 0.0f; },
           hex(0xdddddd));
    // Painted after the shackle because it hides the ring's hard cut at y = 36: the body reaches
    // up to 38.
    c.fill([](float x, float y) { return roundedRect(x, y, 12, 6, 52, 38, 6); }, hex(0xf1c232));
    // The keyhole: a round hole joined to a slot that runs down from its centre.
    c.fill([](float x, float y) { return std::max(circle(x, y, 32, 25, 5), segment(x, y, 32, 25, 32, 14, 2.5f)); },
           hex(0x5b4a14));
    return c.sprite();
}

Sprite paintCoin() {
    Canvas c(64, 64);
    c.fill([](float x, float y) { return circle(x, y, 32, 32, 30); }, hex(0xbf9000));
    c.fill([](float x, float y) { return circle(x, y, 32, 32, 24); }, hex(0xffd966));
    c.fill([](float x, float y) { return segment(x, y, 32, 18, 32, 46, 4); }, hex(0xbf9000));
    return c.sprite();
}

Sprite paintBackdrop() {
    // The colour changes only with y, so a few columns are enough.
    Canvas c(4, 256);
    c.gradient(hex(0x141a2e), hex(0x3b2a5a));
    return c.sprite();
}

template <class Key, class Paint>
Sprite cached(std::map<Key, Sprite>& cache, Key key, Paint paint) {
    // `paint` runs only when the key is missing. Each caller passes a map of its own, so the key 0
    // used by several of them never mixes up their pictures.
    auto it = cache.find(key);
    if (it == cache.end()) it = cache.emplace(key, paint()).first;
    return it->second;
}

}  // namespace

Sprite environment(int stage) {
    static std::map<int, Sprite> cache;
    // The key is clamped as well as the painted stage, so out-of-range values share an entry: 7
    // finds the picture of stage 2, and -3 that of stage 0.
    return cached(cache, std::clamp(stage, 0, 2), [stage] { return paintEnvironment(std::clamp(stage, 0, 2)); });
}

Sprite levelFace(LevelFace face) {
    static std::map<LevelFace, Sprite> cache;
    return cached(cache, face, [face] { return paintFace(face); });
}

Sprite padlock() {
    static std::map<int, Sprite> cache;
    return cached(cache, 0, [] { return paintPadlock(); });
}

Sprite coin() {
    static std::map<int, Sprite> cache;
    return cached(cache, 0, [] { return paintCoin(); });
}

Sprite backdrop() {
    static std::map<int, Sprite> cache;
    return cached(cache, 0, [] { return paintBackdrop(); });
}

}  // namespace scenes::MenuArt
