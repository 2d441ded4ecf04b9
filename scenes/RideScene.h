#pragma once
// The scene around a ride: camera rig, light, the on-screen controls, the race screen's panels
// and texts, the level and the player's bike at the level's start point.
#include <string>

#include "scenes/LevelBuilder.h"

namespace engine {
class GameObject;
}

namespace scenes {

struct RideSceneOptions {
    std::string level = "test/flat";
    std::string bike = "trial";
};

struct RideSceneObjects {
    engine::GameObject* level = nullptr;
    engine::GameObject* bike = nullptr;
    LevelInfo info;
};

// Builds into the active scene. Throws AssetError for a bad level or bike file.
RideSceneObjects buildRideScene(const RideSceneOptions& options);

}  // namespace scenes
