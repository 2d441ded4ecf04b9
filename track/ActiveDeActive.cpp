#include "track/ActiveDeActive.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
constexpr double kStepSlack = 1e-6;  // game time adds up fixed steps in floating point
}

void ActiveDeActive::onEnter(Collider*) {
    // The swap is the same whichever pass asked for it, so a pass while one is due changes nothing.
    if (switching_) return;
    switching_ = true;
    switchAt_ = Time::fixedTime() + kDelay;
}

void ActiveDeActive::FixedUpdate() {
    // The swap shows from the first step after the half second, as it did when it was timed by
    // frames of one step each.
    if (!switching_ || Time::fixedTime() - kStepSlack <= switchAt_) return;
    switching_ = false;
    ActiveDeActiveP();
}

void ActiveDeActive::ActiveDeActiveP() {
    if (active) active->setActive(true);
    if (deActive) deActive->setActive(false);
}
