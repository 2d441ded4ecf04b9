/*
 * Contact changes drive, gravity and drags, and records the body's axis locks in a class-wide slot
 * that NormalBike reads later.
 */
#include "track/ControlBike.h"

#include "engine/core/ClassState.h"
#include "engine/physics/Physics.h"
#include "track/TrackTargets.h"

using namespace engine;

unsigned ControlBike::origonal = RigidbodyConstraints::None;
Ref<ControlBike> ControlBike::instance;
static const engine::ClassSlot origonalSlot("ControlBike::origonal", ControlBike::origonal);
static const engine::ClassSlot instanceSlot("ControlBike::instance", ControlBike::instance);

void ControlBike::onEnter(Collider*) {
    body = track::raceBody();
    Rigidbody* rb = track::rigidbodyOn(body.get());
    // Read before the freeze below; otherwise NormalBike would give back locks that already
    // include it.
    if (rb) origonal = rb->constraints();
    track::setBikeSpeed(kSpeed);
    Physics::setGravity({0, kGravityY, 0});
    track::setBikeDrags(angularDrag, drag);
    if (dontRot && rb) rb->setFreezeRotation(true);
}
