#pragma once
// RectMask: clips everything below this object to its rectangle, on screen and for presses
// (the window-pixel bounds of the rectangle; a rotated mask clips to its bounding box).
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
