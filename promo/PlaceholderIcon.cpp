/*
 * Draws a grey square with a lighter frame on the first call and hands out that same texture
 * afterwards, so entries whose icons failed share one image.
 */
#include "promo/PlaceholderIcon.h"

namespace promo {

std::shared_ptr<engine::Texture> placeholderIcon() {
    static const std::shared_ptr<engine::Texture> icon = [] {
        constexpr int n = kPlaceholderIconSize;
        // Both edges get 4 pixels: columns 0 to 3 and n - 4 to n - 1, and rows likewise.
        constexpr int frame = 4;  // pixels
        auto tex = std::make_shared<engine::Texture>(n, n, engine::Color{0.55f, 0.55f, 0.58f, 1});
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                if (x < frame || y < frame || x >= n - frame || y >= n - frame)
                    tex->setPixel(x, y, engine::Color{0.75f, 0.75f, 0.78f, 1});
        tex->apply();
        return tex;
    }();
    return icon;
}

}  // namespace promo
