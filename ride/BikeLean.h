#pragma once
// What the player's bike and the opponent's bike do alike each fixed step: the rider's lean
// (torques about z on the body, a wheelie lift while grounded) and the rear-wheel ground probe.
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace ride {

struct LeanInput {
    bool left = false;   // leaning back
    bool right = false;  // leaning forward
    bool inAir = false;
    bool forMobile = false;  // the lean scales with the device's sideways tilt
    float inAirRotationSpeed = 0;
    float groundedWeightFactor = 0;
    float wheelieStrength = 0;
};

void applyLean(engine::Rigidbody& body, const engine::Rigidbody* frontWheel, const LeanInput& lean, float dt);

// Casts `length` from the rear wheel along the body's down: `inAir` when nothing is hit,
// `onGround` only when the hit collider is tagged "Ground".
void probeGround(const engine::Rigidbody& rearWheel, const engine::Rigidbody& body, float length,
                 engine::RaycastHit& hit, bool& onGround, bool& inAir);

// One step of both for a bike component with the lean fields (the player's and the opponent's).
template <class Bike>
void leanAndProbe(Bike& bike, float probeLength, float dt) {
    LeanInput lean;
    lean.left = bike.left;
    lean.right = bike.right;
    lean.inAir = bike.inAir;
    lean.forMobile = bike.forMobile;
    lean.inAirRotationSpeed = bike.inAirRotationSpeed;
    lean.groundedWeightFactor = bike.groundedWeightFactor;
    lean.wheelieStrength = bike.wheelieStrength;
    applyLean(*bike.body, bike.frontWheel.get(), lean, dt);
    probeGround(*bike.rearWheel, *bike.body, probeLength, bike.hit, bike.onGround, bike.inAir);
}

}  // namespace ride
