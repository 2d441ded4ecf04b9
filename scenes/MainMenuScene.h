#pragma once
// The menu scene "MainMenu" (build index 0).

namespace scenes {

// Builds into the active scene.
void buildMainMenuScene();

}  // namespace scenes
