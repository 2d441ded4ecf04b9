#pragma once
// Builds a level object from a level file under assets/levels/ (see assets/levels/README.md).
// The level object's child 0 is the bike's start point and child 1 the finish point; it holds
// the track pieces, checkpoint gates and volumes, trigger volumes, scenery animators and, for a
// versus level, the opponent's start point.
#include <string>

#include "engine/core/GameObject.h"

namespace scenes {

enum class Environment { Desert, Snow, Ship };

struct LevelInfo {
    std::string name;
    Environment environment = Environment::Desert;
    bool hasFinish = false;
    engine::GameObject* opponentStart = nullptr;  // versus levels only
};

// Throws AssetError for a missing or malformed file.
engine::GameObject* buildLevel(const std::string& levelName, LevelInfo* info = nullptr);

// A level name names a file inside the levels folder: letters, digits, '-' and '_' in
// '/'-separated parts, no "..".
bool validLevelName(const std::string& name);

// True when the name is valid and assets/levels/<levelName>.json exists.
bool levelExists(const std::string& levelName);

}  // namespace scenes
