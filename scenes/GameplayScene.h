#pragma once
// The race scene "Gameplay" (build index 1).
#include <string>

namespace scenes {

struct GameplayOptions {
    std::string level;  // a level name ("test/ramp"); empty: the level the profile chose
    std::string bike = "trial";
};

// Builds into the active scene. Throws AssetError for a bad level or bike file.
void buildGameplayScene(const GameplayOptions& options);

}  // namespace scenes
