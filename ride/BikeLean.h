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
    bool rearDown = false;   // the rear tyre is on the ground (see rearWheelDown())
    bool forMobile = false;  // the lean scales with the device's sideways tilt
    float inAirRotationSpeed = 0;
    float groundedWeightFactor = 0;
    float wheelieStrength = 0;
    float wheelieShare = 1;  // see wheelieShare(): how much of the grounded lean-back still lifts the nose
    float groundSlope = 0;   // degrees, of the ground under the rear wheel (up ahead is positive)
};

// The slope of the ground the rear probe hit, in degrees (up ahead is positive).
float groundSlope(const engine::RaycastHit& rearHit);

// The last rear probe (`rearHit`, `rearProbeHit` when it hit anything) found the ground within a
// wheel radius and a few centimetres of the rear axle.
bool rearWheelDown(const engine::RaycastHit& rearHit, bool rearProbeHit);

// While the rear wheel is down and the front is up, the share of the drive and of the rider's
// lean-back that still lifts the nose: 1 until the nose is kWheelieFadeStart degrees up from the
// ground under the rear wheel, 0 at kWheelieHold, and below zero past it (down to -1), where
// leaning back catches the bike instead of looping it. Without the lean-back both angles are
// kThrottleOnlyLower lower, so plain throttle sets a lifted front down again. A bike with both
// wheels down or in the air gets 1. Without it the drive and the lean keep lifting the nose past
// the balance point and a held wheelie loops over within half a second.
constexpr float kWheelieFadeStart = 20, kWheelieHold = 40, kThrottleOnlyLower = 15;  // degrees
float wheelieShare(const engine::Rigidbody& body, const engine::Rigidbody* frontWheel, const engine::RaycastHit& rearHit,
                   bool rearProbeHit, bool leaningBack);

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
    lean.rearDown = rearWheelDown(bike.hit, !bike.inAir);
    if (lean.rearDown) lean.groundSlope = groundSlope(bike.hit);
    bike.wheelieShare = wheelieShare(*bike.body, bike.frontWheel.get(), bike.hit, !bike.inAir, bike.left);
    lean.wheelieShare = bike.wheelieShare;
    applyLean(*bike.body, bike.frontWheel.get(), lean, dt);
    probeGround(*bike.rearWheel, *bike.body, probeLength, bike.hit, bike.onGround, bike.inAir);
}

}  // namespace ride
