/*
 * Entering the volume latches rightLean, which nothing here clears, so the hips keep stepping
 * toward the forward target even after c->right goes false.
 */
#include "track/RightLean.h"

#include "engine/core/Time.h"
#include "track/TrackTargets.h"

using namespace engine;

void RightLean::onEnter(Collider*) {
    rightLean = true;
    if (Motorcycle_Controller* c = track::controller()) {
        c->right = true;
        c->leftORright = true;
    }
}

void RightLean::Update() {
    Motorcycle_Controller* c = track::controller();
    if (!c || !c->hips) return;
    if (!rightLean && !c->right) return;
    c->stepHipsToward(c->leanForwardTargetPosition, Time::deltaTime());
}
