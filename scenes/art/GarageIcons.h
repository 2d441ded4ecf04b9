#pragma once
// The garage's pictures, drawn in code: part icons for the upgrade slots and the flat faces of
// tabs, slots and thumbnails.
#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"
#include "scenes/readers/GarageCatalogue.h"

namespace scenes {

// A 64×64 picture of a part of `category` in `color`, with `level` + 1 pips along the bottom.
engine::Sprite partIcon(PartCategory category, engine::Color color, int level);
// A picture of wheel set `set` with tyres in `color`, with `set` + 1 pips along the bottom.
engine::Sprite wheelIcon(engine::Color color, int set);
// A plain face with a lighter rim.
engine::Sprite faceSprite(engine::Color color);

}  // namespace scenes
