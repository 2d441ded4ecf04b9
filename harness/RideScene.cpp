/*
 * Turns the level, bike and part factors of a ride's options into gameplay options and returns the
 * scene built from them.
 */
#include "harness/RideScene.h"

#include "engine/core/GameObject.h"
#include "race/GameController1.h"

namespace harness {

scenes::GameplayObjects buildRideScene(const RideSceneOptions& options) {
    scenes::GameplayOptions gameplay;
    gameplay.level = options.level;
    gameplay.bike = options.bike;
    gameplay.bikeParts = options.bikeParts;
    return scenes::buildGameplayScene(gameplay);
}

}  // namespace harness
