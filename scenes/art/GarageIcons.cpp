/*
 * Draws the garage's pictures in code as 64 by 64 pixel sprites. Each function starts with a
 * transparent Canvas, paints shapes in order so that later ones cover earlier ones, and turns the
 * pixels into a sprite at the end. Part and wheel icons also get a row of pips that shows their
 * level or set.
 */
#include "scenes/art/GarageIcons.h"

#include <cmath>
#include <algorithm>
#include <memory>

using namespace engine;

namespace scenes {
namespace {

constexpr int kSize = 64;

// Four bytes per pixel, in red, green, blue, alpha order. Painting replaces a pixel, alpha
// included, and does not blend with what was there.
struct Canvas {
    std::vector<std::uint8_t> rgba = std::vector<std::uint8_t>(kSize * kSize * 4, 0);
    void put(int x, int y, Color c) {
        // Clipping here lets the shapes run past the edges without writing outside the buffer.
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
        std::uint8_t* p = &rgba[(y * kSize + x) * 4];
        const float v[4] = {c.r, c.g, c.b, c.a};
        // Clamped first, so brightened colours above 1 stay at 255 instead of wrapping. Adding 0.5
        // rounds to the nearest: 0.5 gives 127.5 + 0.5 = 128.
        for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(v[i], 0.0f, 1.0f) * 255 + 0.5f);
    }
    void rect(int x0, int y0, int x1, int y1, Color c) {
        // The end coordinates are left out: a rect from 14 to 20 is 6 pixels wide.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) put(x, y, c);
    }
    void disc(float cx, float cy, float r, Color c) {
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= r) put(x, y, c);
    }
    // A thick line from (x0, y0) to (x1, y1).
    void bar(float x0, float y0, float x1, float y1, float halfWidth, Color c) {
        // Each pixel centre is projected onto the line, and t is how far along it lies, from 0 to
        // 1. Clamping t measures pixels beyond an end from that end, which rounds the tips. The
        // two ends must differ, because the squared length is a divisor.
        const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float px = x + 0.5f - x0, py = y + 0.5f - y0;
                const float t = std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f);
                if (std::hypot(px - t * dx, py - t * dy) <= halfWidth) put(x, y, c);
            }
    }
    Sprite sprite() {
        // Moves the pixels out, so this must be the last call on a canvas.
        auto texture = std::make_shared<Texture>(kSize, kSize, std::move(rgba));
        return Sprite{texture, {0, 0, 1, 1}};
    }
};

// Scales brightness and keeps alpha. A factor above 1 may pass the colour range, which put()
// clamps.
Color shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// `level` + 1 pips along the bottom: how far up its row a picture's part is.
void levelPips(Canvas& c, int level) {
    // Level 2 draws three pips, starting at x = 14, 24 and 34. More than four are never drawn, and
    // a negative level draws none.
    for (int pip = 0; pip <= level && pip < 4; ++pip) c.rect(14 + pip * 10, 4, 20 + pip * 10, 9, Color::fromHex(0xffd23a));
}

}  // namespace

Sprite partIcon(PartCategory category, Color color, int level) {
    Canvas c;  // rows run bottom-up
    const Color dark = shade(color, 0.6f);
    switch (category) {
        case kBodyPart:
            c.rect(14, 30, 44, 44, color);  // tank
            c.rect(8, 38, 24, 46, Color::fromHex(0x1c1c1c));  // seat
            c.rect(44, 34, 54, 48, dark);  // number plate
            break;
        case kEnginePart:
            c.rect(16, 22, 48, 46, color);
            // Fins are 2 pixels high and 5 apart, from y = 26 to 43, and stick out 2 pixels on
            // each side of the block.
            for (int fin = 0; fin < 4; ++fin) c.rect(14, 26 + fin * 5, 50, 28 + fin * 5, dark);
            c.rect(26, 46, 38, 52, dark);  // cylinder head
            break;
        case kFrontForkPart:
            c.bar(22, 14, 34, 52, 3.5f, color);
            c.bar(32, 14, 44, 52, 3.5f, color);
            c.disc(28, 14, 5, dark);
            break;
        case kRearForkPart:
            c.bar(10, 22, 52, 40, 4.0f, color);
            c.disc(10, 22, 6, dark);
            c.disc(52, 40, 4, dark);
            break;
    }
    // Drawn last so the pips stay on top of the part.
    levelPips(c, level);
    return c.sprite();
}

Sprite wheelIcon(Color color, int set) {
    Canvas c;
    // Discs go from largest to smallest, since each covers the middle of the one before. Radius 22
    // under 20 leaves a rim 2 pixels wide.
    c.disc(32, 36, 22, Color::fromHex(0x101010));  // a dark rim line, so a black tyre still shows
    c.disc(32, 36, 20, color);
    c.disc(32, 36, 10, Color::fromHex(0xb8bcc2));
    c.disc(32, 36, 4, Color::fromHex(0x404040));
    levelPips(c, set);
    return c.sprite();
}

Sprite faceSprite(Color color) {
    Canvas c;
    // The lighter colour fills the whole square, and the plain colour then covers all but a 3
    // pixel border.
    c.rect(0, 0, kSize, kSize, shade(color, 1.25f));
    c.rect(3, 3, kSize - 3, kSize - 3, color);
    return c.sprite();
}

}  // namespace scenes
