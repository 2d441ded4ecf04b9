#pragma once
// The item pictures of the unlock pop-up, painted in code: a bike body, an engine, or a full
// kit (two wheels and a frame), in the colour of the bike the part is for.
#include <string>

#include "engine/render/Texture.h"

namespace scenes {

// `kind` is "body", "engine" or "kit"; anything else paints a plain badge.
engine::Sprite makeItemPicture(const std::string& kind, engine::Color color);
// White shapes to tint with an image's colour: a five-pointed star and a disc.
engine::Sprite makeStar();
engine::Sprite makeDisc();

}  // namespace scenes
