#include "track/LeftLean.h"

#include "engine/core/Time.h"
#include "track/TrackTargets.h"

using namespace engine;

void LeftLean::onEnter(Collider*) {
    leftLean = true;
    if (Motorcycle_Controller* c = track::controller()) {
        c->leftORright = true;
        c->left = true;
    }
}

void LeftLean::Update() {
    Motorcycle_Controller* c = track::controller();
    if (!c || !c->hips) return;  // no bike, or the rider has come off it
    if (!leftLean && !c->left) return;
    c->stepHipsToward(c->leanBackwardTargetPosition, Time::deltaTime());
}
