/*
 * Remembers an object's starting pose and puts it back, with any Rigidbody's motion zeroed, when a
 * physics step finds a different live bike in Checkpoint::newBike.
 */
#include "scenes/builders/SeesawReset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "ride/Checkpoint.h"

using namespace engine;

namespace scenes {

void SeesawReset::Start() {
    startPosition_ = transform()->position();
    startRotation_ = transform()->rotation();
    lastBike_ = Checkpoint::newBike;
}

void SeesawReset::FixedUpdate() {
    GameObject* bike = Checkpoint::newBike.get();
    // Returning before lastBike_ is changed makes the reset wait for the next live bike.
    if (!bike || bike == lastBike_.get()) return;
    lastBike_ = bike;
    transform()->setPositionAndRotation(startPosition_, startRotation_);
    if (auto* body = gameObject()->getComponent<Rigidbody>()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
}

}  // namespace scenes
