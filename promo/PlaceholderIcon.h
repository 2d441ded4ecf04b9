#pragma once
// The icon a game gets when its own could not be downloaded or decoded: a plain grey tile
// with a lighter frame, so the button still looks like a button rather than a blank.
#include <memory>

#include "engine/render/Texture.h"

namespace promo {

inline constexpr int kPlaceholderIconSize = 64;  // pixels

// One shared texture.
std::shared_ptr<engine::Texture> placeholderIcon();

}  // namespace promo
