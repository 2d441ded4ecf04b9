#pragma once
// The face of the on-screen riding controls: a dark see-through disc with a light rim, so the
// white caption reads over bright sand, white snow and the blue sea alike.
#include "engine/render/Texture.h"

namespace scenes {

engine::Sprite touchControlFace();
// The colours the face is painted in (tests check a caption against them).
inline constexpr engine::Color kTouchControlFill{0.06f, 0.08f, 0.12f, 0.5f};
inline constexpr engine::Color kTouchControlRim{1, 1, 1, 0.85f};

}  // namespace scenes
