#pragma once
// Builds a level object from a level file under assets/levels/ (see assets/levels/README.md).
// The level object's child 0 is the bike's start point and child 1 the finish point; it holds
// the track pieces, checkpoint gates and volumes, trigger volumes, scenery animators and, for a
// versus level, the opponent's start point.
#include <string>

#include "engine/core/GameObject.h"
#include "scenes/readers/Environment.h"
#include "scenes/readers/LevelFiles.h"

namespace scenes {


struct LevelInfo {
    std::string name;
    Environment environment = Environment::Desert;
    bool hasFinish = false;
    engine::GameObject* opponentStart = nullptr;  // versus levels only
};

// Throws AssetError for a missing or malformed file.
engine::GameObject* buildLevel(const std::string& levelName, LevelInfo* info = nullptr);

}  // namespace scenes
