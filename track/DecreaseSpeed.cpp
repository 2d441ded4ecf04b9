/*
 * Contact sets the drive strength to 60 and gravity to -12, then logs the speed.
 */
#include "track/DecreaseSpeed.h"

#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "track/TrackTargets.h"

using namespace engine;

void DecreaseSpeed::onEnter(Collider*) {
    track::setBikeSpeed(kSpeed);
    Debug::log("Speed" + track::logNumber(kSpeed));
    Physics::setGravity({0, kGravityY, 0});
}
