#include "track/EnableRot.h"

#include "track/FreezeRot.h"
#include "track/TrackTargets.h"

using namespace engine;

void EnableRot::onEnter(Collider*) {
    body = track::raceBody();
    Rigidbody* rb = track::rigidbodyOn(body.get());
    if (!rb) return;
    // With no FreezeRot in the scene there are no recorded locks to give back.
    if (FreezeRot* freeze = FreezeRot::instance.get()) rb->setConstraints(freeze->origonal);
    rb->setDrag(0);
}
