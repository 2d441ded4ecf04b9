#include "ride/RiderPose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

using namespace engine;

namespace {
// m/s per second: how fast the remembered fall speed comes back toward the present one. Slow
// beside a landing (a few steps), quick enough that the fall is forgotten half a second later.
constexpr float kFallMemoryRise = 8;
}  // namespace

void RiderPose::leanToward(const Vector3& goal, float t) {
    if (!hips) return;
    // The lean pose is whatever the target holds beside the sag, however it was last set.
    lean_ = hips->targetPosition() - sag_;
    lean_ = lean_ + (goal - lean_) * t;
    applyTargets();
}

float RiderPose::leanAmount(const Vector3& pose) const {
    const float length2 = pose.sqrMagnitude();
    if (length2 <= 0) return 0;
    return std::clamp(dot(lean_, pose) / length2, 0.0f, 1.0f);
}

void RiderPose::applyTargets() {
    if (!hips) return;  // let go at a crash: the limp rider is left alone
    // Only a changed target is set: setting one wakes the bike, and a bike at rest may sleep.
    sag_ = sagDirection * drop_;
    const Vector3 target = lean_ + sag_;
    if ((target - hips->targetPosition()).sqrMagnitude() > 0) hips->setTargetPosition(target);
    if (spine) {
        JointSpring s = spine->spring();
        const float angle = leanAmount(leanBackward) * spineBack + leanAmount(leanForward) * spineForward;
        if (angle != s.targetPosition) {
            s.targetPosition = angle;
            spine->setSpring(s);
        }
    }
}

void RiderPose::FixedUpdate() {
    if (!hips || !frame) return;
    lean_ = hips->targetPosition() - sag_;
    const float dt = Time::deltaTime();
    const float vy = frame->velocity().y;
    // The recent fall: follows the frame's vertical speed down at once, and back up only slowly,
    // so while a landing stops the fall (over the suspension's travel, several steps) the speed
    // taken off it shows as vy - fallSpeed_. A take-off, or rolling on level ground, has no fall.
    fallSpeed_ = std::min(vy, fallSpeed_ + kFallMemoryRise * dt);
    const float stopped = fallSpeed_ < -landingMinFallSpeed ? vy - fallSpeed_ : 0;
    drop_ *= std::exp(-landingRecovery * dt);
    if (drop_ < 1e-4f) drop_ = 0;  // back up: the target rests again
    drop_ = std::max(drop_, std::min(landingMaxDrop, stopped * landingDropPerSpeed));
    applyTargets();
}
