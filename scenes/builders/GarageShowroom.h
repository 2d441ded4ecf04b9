#pragma once
// The garage showroom on the menu scene: a lit floor and back wall, a turntable, one model per
// catalogue bike (only the one in view is shown), and the garage camera with its showroom pose
// and one close-up pose per upgrade category.
//
//   Showroom
//     floor, wall, turntable
//     bike <n>      BikeCustomization (the bike's parts) and ShowAllUpGrades
//       body parts/<level>, engine parts/<level>, front fork parts/<level>,
//       rear fork parts/<level>, wheel sets/<set>
//     camera poses  showroom, body, engine, front fork, rear fork, wheels
#include <vector>

#include "scenes/readers/GarageCatalogue.h"

namespace engine {
class GameObject;
class Camera;
}  // namespace engine
class StoreCamera;

namespace scenes {

struct GarageShowroom {
    engine::GameObject* root = nullptr;
    std::vector<engine::GameObject*> bikes;  // in bike-number order
    StoreCamera* camera = nullptr;
    // What covers the 3D view on other screens (the menu's backdrop); hidden while a garage
    // screen is open. Set by whoever hosts the garage screens.
    engine::GameObject* cover = nullptr;
};

// Builds into the active scene. The garage camera goes on `camera` (the scene's main camera),
// or on a new camera when it is nullptr.
GarageShowroom buildGarageShowroom(const GarageCatalogue& catalogue, engine::Camera* camera = nullptr);
// The showroom of the loaded scenes, built as above on first use.
GarageShowroom garageShowroom(const GarageCatalogue& catalogue, engine::Camera* camera);

}  // namespace scenes
