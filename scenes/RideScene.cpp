/*
 * Passes the level and bike names on to buildGameplayScene, which does the building.
 */
#include "scenes/RideScene.h"

namespace scenes {

GameplayObjects buildRideScene(const RideSceneOptions& options) {
    GameplayOptions gameplay;
    gameplay.level = options.level;
    gameplay.bike = options.bike;
    return buildGameplayScene(gameplay);
}

}  // namespace scenes
