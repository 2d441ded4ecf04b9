/*
 * Contact restores drive, gravity and drags in every case, but axis locks only conditionally.
 */
#include "track/NormalBike.h"

#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "track/ControlBike.h"
#include "track/TrackTargets.h"

using namespace engine;

void NormalBike::onEnter(Collider*) {
    // The ControlBike created last decides, whichever one the bike touched; without dontRot the
    // locks stay untouched.
    if (ControlBike* control = ControlBike::instance.get(); control && control->dontRot) {
        Debug::log("Normal Bike ");
        body = track::raceBody();
        if (Rigidbody* rb = track::rigidbodyOn(body.get())) rb->setConstraints(ControlBike::origonal);
    }
    track::setBikeSpeed(kSpeed);
    Physics::setGravity({0, kGravityY, 0});
    track::setBikeDrags(angularDrag, drag);
}
