/*
 * Passes the level and bike names to the ride builder, with "test/ramp" replacing an empty level
 * name.
 */
#include "scenes/GameplayScene.h"

#include "scenes/RideScene.h"

namespace scenes {

void buildGameplayScene(const GameplayOptions& options) {
    RideSceneOptions ride;
    ride.level = options.level.empty() ? "test/ramp" : options.level;
    ride.bike = options.bike;
    buildRideScene(ride);
}

}  // namespace scenes
