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

void LeftLean::FixedUpdate() {
    Motorcycle_Controller* c = track::controller();
    if (!c || !c->hips) return;  // no bike, or the rider has come off it
    // The player's lean as the bike reads it for this step, not its flag: a contact may have set
    // the flag since, and whether the bike read its controls in between depends on the frame rate.
    const bool playerLeans = Motorcycle_Controller::isControllable && c->controlsFromInput().left;
    if (!leftLean && !playerLeans) return;
    c->stepHipsToward(c->leanBackwardTargetPosition, Time::deltaTime());
}
