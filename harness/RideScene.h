#pragma once
// A ride on one level chosen by name: the race scene with that level picked through the race
// controller's test switch. The bike is placed when the race starts (the first frame).
#include <string>
#include <utility>
#include <vector>

#include "scenes/builders/GameplayScene.h"

namespace harness {

struct RideSceneOptions {
    std::string level = "test/flat";  // empty: the level the profile chose
    std::string bike = "trial";
    // Factors on the bike file's values, as fitted parts set them ("drive.speed" 1.15).
    std::vector<std::pair<std::string, float>> bikeParts;
};

// Builds into the active scene. Throws AssetError for a bad level or bike file.
scenes::GameplayObjects buildRideScene(const RideSceneOptions& options);

}  // namespace harness
