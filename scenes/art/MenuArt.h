#pragma once
// The menu's pictures, painted in code (the game ships no image files): the environments'
// scenes for the mode buttons, the level button faces, the padlock, the coin and the backdrop.
// Each is painted once per process and shared.
#include "engine/render/Texture.h"

namespace scenes::MenuArt {

enum class LevelFace { Completed, Next, Locked };

// A landscape picture of an environment: 0 Desert, 1 Snow, 2 Ship.
engine::Sprite environment(int stage);
engine::Sprite levelFace(LevelFace face);
engine::Sprite padlock();
engine::Sprite coin();
// A vertical dusk gradient for the menu's backdrop.
engine::Sprite backdrop();

}  // namespace scenes::MenuArt
