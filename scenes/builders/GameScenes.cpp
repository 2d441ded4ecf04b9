/*
 * Registers the two scene builders, each holding its own copy of its options.
 */
#include "scenes/builders/GameScenes.h"

#include "engine/core/SceneManager.h"
#include "scenes/builders/MainMenuScene.h"

namespace scenes {

void registerGameScenes(const GameSceneOptions& options) {
    // Call order sets the build index: menu 0, race 1.
    engine::SceneManager::addToBuild("MainMenu", [feedUrl = options.feedUrl] { buildMainMenuScene(feedUrl); });
    engine::SceneManager::addToBuild("Gameplay", [gameplay = options.gameplay] { buildGameplayScene(gameplay); });
}

}  // namespace scenes
