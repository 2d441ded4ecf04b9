/*
 * Contact records the body's axis locks, then freezes its rotation and adds drag.
 */
#include "track/FreezeRot.h"

#include "engine/core/ClassState.h"
#include "track/TrackTargets.h"

using namespace engine;

Ref<FreezeRot> FreezeRot::instance;
static const engine::ClassSlot instanceSlot("FreezeRot::instance", FreezeRot::instance);

void FreezeRot::onEnter(Collider*) {
    body = track::raceBody();
    Rigidbody* rb = track::rigidbodyOn(body.get());
    if (!rb) return;
    // Must come before the freeze, or EnableRot would restore a locked rotation.
    origonal = rb->constraints();
    rb->setFreezeRotation(true);
    rb->setDrag(kDrag);
}
