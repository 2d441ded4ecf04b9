#pragma once
// The game's build list: "MainMenu" at index 0, "Gameplay" at index 1.
#include <string>

#include "scenes/builders/GameplayScene.h"

namespace scenes {

struct GameSceneOptions {
    GameplayOptions gameplay;
    std::string feedUrl;  // the more-games feed (--feed-url)
};

void registerGameScenes(const GameSceneOptions& options);

}  // namespace scenes
