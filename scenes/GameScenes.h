#pragma once
// The game's build list: "MainMenu" at index 0, "Gameplay" at index 1.
#include "scenes/GameplayScene.h"
#include "scenes/MainMenuScene.h"

namespace scenes {

struct GameSceneOptions {
    GameplayOptions gameplay;
    MainMenuOptions menu;
};

void registerGameScenes(const GameSceneOptions& options);

}  // namespace scenes
