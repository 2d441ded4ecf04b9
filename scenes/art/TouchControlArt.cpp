/*
 * Paints a rimmed disc pixel by pixel into a four-channel texture on the first call; later calls
 * wrap that same texture in a new sprite.
 */
#include "scenes/art/TouchControlArt.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace scenes {

engine::Sprite touchControlFace() {
    static const std::shared_ptr<engine::Texture> face = [] {
        constexpr int kSize = 128;
        constexpr float kRadius = 62, kRim = 5;
        std::vector<std::uint8_t> px(kSize * kSize * 4, 0);
        // Clamps before the cast, since an out-of-range float has no defined byte value, then
        // rounds: 0.5 gives 128.
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float d = std::hypot(x + 0.5f - kSize / 2.0f, y + 0.5f - kSize / 2.0f);
                // One pixel of soft edge outside and between rim and fill.
                const float inside = std::clamp(kRadius - d + 0.5f, 0.0f, 1.0f);
                // 0 up to d = 56.5 and 1 from 57.5, so at 57 fill and rim mix evenly.
                const float rim = std::clamp(d - (kRadius - kRim) + 0.5f, 0.0f, 1.0f);
                const engine::Color c = engine::Color::lerp(kTouchControlFill, kTouchControlRim, rim);
                std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kSize + x) * 4];
                p[0] = byte(c.r);
                p[1] = byte(c.g);
                p[2] = byte(c.b);
                // Only alpha fades at the edge; the rim's colour runs on into the corners, so
                // blending neighbouring pixels brings in no dark fringe.
                p[3] = byte(c.a * inside);
            }
        return std::make_shared<engine::Texture>(kSize, kSize, std::move(px));
    }();
    return engine::Sprite{face, {0, 0, 1, 1}};
}

}  // namespace scenes
