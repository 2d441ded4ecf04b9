#include "harness/RideScene.h"

#include "engine/core/GameObject.h"
#include "harness/RideRecorder.h"
#include "race/GameController1.h"

namespace harness {

scenes::GameplayObjects buildRideScene(const RideSceneOptions& options) {
    scenes::GameplayOptions gameplay;
    gameplay.level = options.level;
    gameplay.bike = options.bike;
    scenes::GameplayObjects objects = scenes::buildGameplayScene(gameplay);
    objects.controller->gameObject()->addComponent<RideRecorder>();
    return objects;
}

}  // namespace harness
