#include "ride/BikeLean.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace ride {

void applyLean(Rigidbody& body, const Rigidbody* frontWheel, const LeanInput& lean, float dt) {
    const float tiltX = std::fabs(Input::acceleration().x);
    const float a = lean.forMobile ? tiltX : 1.0f;
    // The air lean turns the bike as soon as the rear tyre leaves the ground, not only once the
    // long ground probe finds nothing below: off a kicker or a bump the rider has the air's hold
    // from the lip to the landing.
    const bool airborne = lean.inAir || !lean.rearDown;
    if (lean.left) {
        if (airborne) {
            body.addTorque({0, 0, dt * a * lean.inAirRotationSpeed * 100}, ForceMode::Force);
        } else {
            body.addTorque({0, 0, dt * a * lean.groundedWeightFactor * 100 * lean.wheelieShare}, ForceMode::Force);
            const float v2 = body.velocity().sqrMagnitude();
            const Vector3 at = frontWheel ? Vector3{frontWheel->position().x, frontWheel->position().y - 0.5f,
                                                    body.position().z}
                                          : body.position();
            // The lift pulls a wheelie: it grows with speed up to kWheelieLiftFull while pulling
            // away; at riding speed, where the drive no longer pitches the nose up, it is
            // kWheelieLiftAtSpeed times that, but only on level ground under the rear wheel (gone
            // by kLevelGround degrees of slope), so leaning back up a kicker's face turns the bike
            // no faster than in the air. It fades with the lean-back as the nose nears the hold angle.
            constexpr float kWheelieLiftFull = 13;  // m/s
            constexpr float kLevelGround = 6;       // degrees
            constexpr float kWheelieLiftAtSpeed = 3;
            const float speed = std::sqrt(v2);
            const float level = Mathf::clamp01((kLevelGround - std::fabs(lean.groundSlope)) / kLevelGround);
            const float atSpeed = Mathf::clamp01(speed - kWheelieLiftFull);  // over the first m/s past it
            const float lift = std::min(v2, kWheelieLiftFull * kWheelieLiftFull) *
                               Mathf::lerp(1.0f, kWheelieLiftAtSpeed * level, atSpeed);
            if (lean.rearDown)
                body.addForceAtPosition(body.transform()->up() * (lean.wheelieStrength * a * lift / 100 *
                                                                  Mathf::clamp01(lean.wheelieShare)),
                                        at, ForceMode::Force);
        }
    } else if (lean.right) {
        const float r = airborne ? lean.inAirRotationSpeed : lean.groundedWeightFactor;
        body.addTorque({0, 0, -dt * a * r * 100}, ForceMode::Force);
    }
}

namespace {
constexpr float kWheelProbe = 0.6f;  // from an axle: a wheel radius and a few centimetres
}

float groundSlope(const RaycastHit& rearHit) { return std::atan2(-rearHit.normal.x, rearHit.normal.y) * Mathf::Rad2Deg; }

bool rearWheelDown(const RaycastHit& rearHit, bool rearProbeHit) { return rearProbeHit && rearHit.distance <= kWheelProbe; }

float wheelieShare(const Rigidbody& body, const Rigidbody* frontWheel, const RaycastHit& rearHit, bool rearProbeHit,
                   bool leaningBack) {
    if (!rearWheelDown(rearHit, rearProbeHit) || !frontWheel) return 1;
    RaycastHit front;
    if (Physics::raycast(frontWheel->position(), -body.transform()->up(), front, kWheelProbe)) return 1;
    const float slope = groundSlope(rearHit);
    // Where the nose will be a moment from now, so a fast-rising front is caught before it overshoots.
    constexpr float kLookAhead = 0.2f;  // s
    const float noseUp = Mathf::deltaAngle(0, body.transform()->eulerAngles().z) - slope +
                         kLookAhead * body.angularVelocity().z * Mathf::Rad2Deg;
    // Without the lean-back the drive alone fades sooner, so plain throttle sets the front down again.
    const float lower = leaningBack ? 0.0f : kThrottleOnlyLower;
    const float share = (kWheelieHold - lower - noseUp) / (kWheelieHold - kWheelieFadeStart);
    return Mathf::clamp(share, -1.0f, 1.0f);
}

void probeGround(const Rigidbody& rearWheel, const Rigidbody& body, float length, RaycastHit& hit, bool& onGround,
                 bool& inAir) {
    if (Physics::raycast(rearWheel.position(), -body.transform()->up(), hit, length)) {
        onGround = hit.collider && hit.collider->compareTag("Ground");
        inAir = false;
    } else {
        onGround = false;
        inAir = true;
    }
}

}  // namespace ride
