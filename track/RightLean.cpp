#include "track/RightLean.h"

#include "engine/core/Mathf.h"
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
    const float t = Mathf::clamp(c->leanSpeed * Time::deltaTime(), 0.0f, 1.0f);
    const Vector3 cur = c->hips->targetPosition();
    c->hips->setTargetPosition(cur + (c->leanForwardTargetPosition - cur) * t);
}
