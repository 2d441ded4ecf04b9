#pragma once
// RiderPose: moves the seated rider with the ride, through the rider's own joints, once per
// fixed step. The hips' drive target is the lean pose (stepped toward leaning back or forward
// by Motorcycle_Controller, and by the lean volumes) plus a landing sag; the spine's spring
// target follows the lean, so leaning back sits the rider up and back on straight arms and
// leaning forward crouches him over the bars; a hard landing sinks the hips (knees and elbows
// bend) and lets them come back up. At rest, with no lean and no landing, every target stays
// where the rider was built.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"

class RiderPose : public engine::Component {
public:
    engine::Ref<engine::ConfigurableJoint> hips;  // the pelvis on the frame
    engine::Ref<engine::HingeJoint> spine;        // the torso on the pelvis
    engine::Ref<engine::Rigidbody> frame;
    engine::Vector3 leanBackward, leanForward;    // the hips' lean poses

    // Degrees the spine's spring aims at when fully leaned back / forward (0 as built).
    float spineBack = 0;
    float spineForward = 0;

    // The frame's down in the hips joint's own axes (a unit vector): the way the landing sag pulls.
    engine::Vector3 sagDirection{0, -1, 0};

    // Landing sag: a fall of at least `landingMinFallSpeed` (m/s) that the ground stops sinks the
    // hips `landingDropPerSpeed` metres per m/s of fall stopped, at most `landingMaxDrop`; they
    // ease back up at `landingRecovery` per second.
    float landingMinFallSpeed = 0;
    float landingDropPerSpeed = 0;
    float landingMaxDrop = 0;
    float landingRecovery = 0;

    // One lean step: the lean pose moves by `t` (0..1) of the way to `goal`.
    void leanToward(const engine::Vector3& goal, float t);

    float landingDrop() const { return drop_; }

    void FixedUpdate() override;

private:
    float leanAmount(const engine::Vector3& pose) const;  // 0..1 of the way from as-built to `pose`
    void applyTargets();

    engine::Vector3 lean_{};
    engine::Vector3 sag_{};  // the part of the hips' target that is the landing sag
    float drop_ = 0;
    float fallSpeed_ = 0;  // the frame's recent lowest vertical speed (m/s, negative falling)
};
