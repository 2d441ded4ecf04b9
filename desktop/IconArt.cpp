/*
 * Paints the application icon at any requested size without an image file, by measuring each pixel
 * centre against a stack of shapes. Each shape pairs a signed distance with a colour, and the
 * distance becomes a coverage that blends the shape over those before it. The stack's order is
 * therefore the drawing order, and its first entry also decides the transparency of the whole
 * picture. Shapes use unit coordinates with y down, while the finished image stores its bottom row
 * first.
 */
#include "desktop/IconArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace desktop {

namespace {

// Shapes live in a unit square, x right and y down, as icon artists draw.
struct P {
    float x, y;
};
P operator+(P a, P b) { return {a.x + b.x, a.y + b.y}; }
P operator-(P a, P b) { return {a.x - b.x, a.y - b.y}; }
P operator*(P a, float s) { return {a.x * s, a.y * s}; }
float dot(P a, P b) { return a.x * b.x + a.y * b.y; }
float length(P a) { return std::sqrt(dot(a, a)); }

// Signed distances: negative inside.
float circle(P p, P c, float r) { return length(p - c) - r; }
// A band on both sides of the radius: r 0.115 with halfWidth 0.035 covers radii 0.08 to 0.15.
float ring(P p, P c, float r, float halfWidth) { return std::fabs(length(p - c) - r) - halfWidth; }
float segment(P p, P a, P b, float halfWidth) {
    const P ab = b - a;
    // The projection onto the line is clamped to the two ends, which rounds them off. The points a
    // and b must differ, because the squared length is the divisor.
    const float t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0f, 1.0f);
    return length(p - (a + ab * t)) - halfWidth;
}
float roundedSquare(P p, float margin, float radius) {
    // An inner square is measured and then grown by the radius, which rounds the corners. With
    // margin 0.04 and radius 0.17, half is 0.29 and the right edge lies at 0.5 + 0.29 + 0.17 =
    // 0.96.
    const float half = 0.5f - margin - radius;
    const P q{std::max(std::fabs(p.x - 0.5f) - half, 0.0f), std::max(std::fabs(p.y - 0.5f) - half, 0.0f)};
    return length(q) - radius;
}
// An arc of the circle (c, r) from angle a0 to a1 (radians, clockwise on screen), round ends.
float arc(P p, P c, float r, float a0, float a1, float halfWidth) {
    const P d = p - c;
    // atan2 gives -π to π, so the angle is raised by whole turns until it reaches a0: for an arc
    // from 0.8π to 1.4π, -0.7π becomes 1.3π and counts as on it. It is never lowered, so a0 must
    // not be below -π.
    float a = std::atan2(d.y, d.x);
    while (a < a0) a += 2 * static_cast<float>(M_PI);
    if (a <= a1) return std::fabs(length(d) - r) - halfWidth;
    const P e0 = c + P{std::cos(a0), std::sin(a0)} * r, e1 = c + P{std::cos(a1), std::sin(a1)} * r;
    return std::min(length(p - e0), length(p - e1)) - halfWidth;
}
float triangle(P p, P a, P b, P c) {
    // Distance to the edges, signed by which side of all three the point is on.
    auto edge = [&](P u, P v) { return segment(p, u, v, 0); };
    const float d = std::min({edge(a, b), edge(b, c), edge(c, a)});
    // The sign of this cross product tells the side of the edge. Accepting all three signs either
    // way lets the corners come in either winding.
    auto side = [&](P u, P v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -d : d;
}

struct Rgb {
    float r, g, b;
};
Rgb hex(unsigned v) { return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f}; }
// t is not limited here, so callers clamp it to 0..1 to keep the result between the two colours.
Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

struct Layer {
    std::function<float(P)> distance;
    std::function<Rgb(P)> colour;
};

// The bike is drawn about its own middle, then turned nose-up into the flip.
constexpr float kBikeTurn = -0.55f;  // radians
const P kBikeCentre{0.5f, 0.50f};
// Turns an offset from the bike's middle into icon coordinates. As y points down, the negative
// angle lifts the front: the front axle (0.21, 0.10) lands near (0.73, 0.48), the rear one (-0.21,
// 0.10) near (0.37, 0.70).
P bike(float x, float y) {
    const float c = std::cos(kBikeTurn), s = std::sin(kBikeTurn);
    return kBikeCentre + P{x * c - y * s, x * s + y * c};
}

// Lists the shapes from back to front. The rounded square must stay first, because paintIcon takes
// the icon's alpha from entry 0 and so clips the others to it.
std::vector<Layer> layers() {
    const Rgb skyTop = hex(0x2a6fc9), skyLow = hex(0xa8dcf4), sand = hex(0xe8b865), sandShade = hex(0xc58a3e);
    const Rgb red = hex(0xd92a1e), tyre = hex(0x1d1d24), steel = hex(0xb9bcc6), suit = hex(0x1f2f78),
              helmet = hex(0xffc21a), white = hex(0xffffff), sun = hex(0xffe27a);
    const P rearAxle = bike(-0.21f, 0.10f), frontAxle = bike(0.21f, 0.10f);
    const P seat = bike(-0.06f, -0.05f), head = bike(0.12f, -0.09f), swing = bike(-0.02f, 0.04f);
    const P peg = bike(-0.02f, 0.02f), knee = bike(0.05f, -0.05f), hips = bike(-0.06f, -0.11f);
    const P shoulder = bike(0.03f, -0.24f), hands = bike(0.12f, -0.13f), helmetAt = bike(0.075f, -0.31f);
    // Captures are by value here and in the layers below, since the returned functions outlive
    // these locals.
    auto flat = [](Rgb c) { return [c](P) { return c; }; };
    const float pi = static_cast<float>(M_PI);
    return {
        {[](P p) { return roundedSquare(p, 0.04f, 0.17f); },
         [=](P p) { return mix(skyTop, skyLow, std::clamp((p.y - 0.08f) / 0.62f, 0.0f, 1.0f)); }},
        {[](P p) { return circle(p, {0.80f, 0.19f}, 0.07f); }, flat(sun)},
        {[](P p) { return circle(p, {0.30f, 1.62f}, 0.92f); },
         [=](P p) { return mix(sand, sandShade, std::clamp((p.y - 0.70f) / 0.26f, 0.0f, 1.0f)); }},
        // The flip's path, over the top and down the back, with its arrow head: a back flip.
        {[=](P p) { return arc(p, kBikeCentre, 0.385f, 0.80f * pi, 1.40f * pi, 0.022f); }, flat(white)},
        {[=](P p) {
             const float a = 0.80f * pi;
             // The tip lies 0.16 radians before the arc's start, so the arrow points
             // counter-clockwise on screen. Its base runs from radius 0.32 to 0.45, centred on the
             // arc's 0.385.
             const P tip = kBikeCentre + P{std::cos(a - 0.16f), std::sin(a - 0.16f)} * 0.385f;
             const P inner = kBikeCentre + P{std::cos(a), std::sin(a)} * 0.32f;
             const P outer = kBikeCentre + P{std::cos(a), std::sin(a)} * 0.45f;
             return triangle(p, tip, inner, outer);
         },
         flat(white)},
        {[=](P p) { return std::min(ring(p, rearAxle, 0.115f, 0.035f), ring(p, frontAxle, 0.115f, 0.035f)); },
         flat(tyre)},
        {[=](P p) { return std::min(circle(p, rearAxle, 0.028f), circle(p, frontAxle, 0.028f)); }, flat(steel)},
        {[=](P p) { return segment(p, head, frontAxle, 0.018f); }, flat(steel)},
        {[=](P p) { return std::min({segment(p, rearAxle, swing, 0.022f), segment(p, seat, head, 0.04f),
                                     segment(p, swing, head, 0.03f)}); },
         flat(red)},
        {[=](P p) { return std::min({segment(p, hips, shoulder, 0.045f), segment(p, shoulder, hands, 0.022f),
                                     segment(p, hips, knee, 0.03f), segment(p, knee, peg, 0.026f)}); },
         flat(suit)},
        {[=](P p) { return circle(p, helmetAt, 0.06f); }, flat(helmet)},
    };
}

}  // namespace

engine::PixelImage paintIcon(int size) {
    engine::PixelImage img;
    img.width = img.height = size;
    img.rgba.assign(static_cast<std::size_t>(size) * size * 4, 0);
    // Built once per icon, as each call makes all the function objects anew.
    const std::vector<Layer> shapes = layers();
    const float pixel = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const P p{(static_cast<float>(x) + 0.5f) * pixel, (static_cast<float>(y) + 0.5f) * pixel};
            // Coverage from the distance in pixels: smooth edges at every size.
            auto cover = [&](float d) { return std::clamp(0.5f - d / pixel, 0.0f, 1.0f); };
            // An edge through the pixel centre gives 0.5, and half a pixel either way gives 0 or
            // 1. At size 32, a distance of a quarter pixel outside gives 0.25.
            const float inside = cover(shapes[0].distance(p));
            // The background colour is taken unscaled by its coverage, so edge pixels keep their
            // full colour and only alpha fades.
            Rgb c = shapes[0].colour(p);
            for (std::size_t i = 1; i < shapes.size(); ++i) c = mix(c, shapes[i].colour(p), cover(shapes[i].distance(p)));
            // Rows are kept bottom first.
            const std::size_t at = (static_cast<std::size_t>(size - 1 - y) * size + x) * 4;
            // The flip puts the top row last: at size 16, y 0 starts at byte 15 × 16 × 4 = 960.
            img.rgba[at] = static_cast<std::uint8_t>(std::lround(c.r * 255));
            img.rgba[at + 1] = static_cast<std::uint8_t>(std::lround(c.g * 255));
            img.rgba[at + 2] = static_cast<std::uint8_t>(std::lround(c.b * 255));
            img.rgba[at + 3] = static_cast<std::uint8_t>(std::lround(inside * 255));
        }
    return img;
}

}  // namespace desktop
