/*
 * Contact sets the drive strength to 90 and gravity to -9.18, then logs the gravity read back.
 */
#include "track/IncreaseSpeed.h"

#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "track/TrackTargets.h"

using namespace engine;

void IncreaseSpeed::onEnter(Collider*) {
    track::setBikeSpeed(kSpeed);
    Physics::setGravity({0, kGravityY, 0});
    Debug::log("gravity" + track::logNumber(Physics::gravity().y));
}
