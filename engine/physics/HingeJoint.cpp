/*
 * Leaves one axis of Bullet's six-axis constraint to turn, with optional limits and an explicit
 * spring. Limits go into the constraint through configure(), while the spring is worked out in
 * applyDrives() before each sub-step as a torque on both bodies. Angles are negated on the way in
 * and out because Bullet's sign is opposite to ours.
 */
#include "engine/physics/HingeJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace bullet;

void HingeJoint::setUseLimits(bool on) {
    useLimits_ = on;
    limitsChanged();
}

void HingeJoint::setLimits(JointLimits l) {
    if (!finite(l.min) || !finite(l.max)) return;
    limits_ = l;
    limitsChanged();
}

void HingeJoint::setUseSpring(bool on) {
    useSpring_ = on;
    // Spring settings are read at the next sub-step, so waking the body is enough; the constraint
    // needs no change.
    if (ownBody()) ownBody()->wakeUp();
}

void HingeJoint::setSpring(JointSpring s) {
    if (!finite(s.spring) || !finite(s.damper) || !finite(s.targetPosition)) return;
    spring_ = s;
    if (ownBody()) ownBody()->wakeUp();
}

void HingeJoint::configure(btGeneric6DofSpring2Constraint& c) const {
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    btScalar lo = 1, hi = -1;  // lower above upper: free
    if (useLimits_) {
        // Bullet measures the connected body against this one: our [min, max] is its [-max, -min].
        lo = -std::clamp(std::max(limits_.min, limits_.max), -180.0f, 180.0f) * Mathf::Deg2Rad;
        // Limits of -30 and 90 become -90 and 30 degrees before conversion; a swapped pair gives
        // the same result.
        hi = -std::clamp(std::min(limits_.min, limits_.max), -180.0f, 180.0f) * Mathf::Deg2Rad;
    }
    // Equal bounds of 0 hold y and z, leaving x as the only axis that can turn.
    c.setAngularLowerLimit(btVector3(lo, 0, 0));
    c.setAngularUpperLimit(btVector3(hi, 0, 0));
}

float HingeJoint::angle() const {
    btGeneric6DofSpring2Constraint* c = bulletConstraint();
    if (!c) return 0;
    // Bullet caches the frames and angles, so they are refreshed from the current poses before
    // being read.
    c->calculateTransforms();
    return -c->getAngle(0) * Mathf::Rad2Deg;  // Bullet's angle is the connected body's turn
}

float HingeJoint::velocity() const {
    btGeneric6DofSpring2Constraint* c = bulletConstraint();
    if (!c) return 0;
    c->calculateTransforms();
    const btVector3 axis = c->getCalculatedTransformB().getBasis().getColumn(0);
    btVector3 rel = c->getRigidBodyB().getAngularVelocity() - c->getRigidBodyA().getAngularVelocity();
    return rel.dot(axis) * Mathf::Rad2Deg;
}

void HingeJoint::applyDrives(float h) {
    if (!useSpring_ || (spring_.spring <= 0 && spring_.damper <= 0)) return;
    btGeneric6DofSpring2Constraint* c = bulletConstraint();
    // The constraint must be built by now; angle() and velocity() cope without one, but this
    // method does not.
    c->calculateTransforms();
    const btVector3 axis = c->getCalculatedTransformB().getBasis().getColumn(0);
    const float inertia = reducedInertiaAbout(fromBt(axis));
    if (inertia <= 0) return;
    // Shortest way round to the target angle.
    float error = spring_.targetPosition * Mathf::Deg2Rad + c->getAngle(0);  // target - angle()
    // Target 170 and angle -170 differ by 340 degrees; the remainder is -20, so the hinge turns
    // back 20 instead of going round.
    error = std::remainder(error, 2 * Mathf::PI);
    const btVector3 rel = c->getRigidBodyB().getAngularVelocity() - c->getRigidBodyA().getAngularVelocity();
    // The angle grows with the relative turn about the axis, so the error closes at that speed.
    const float torque = driveForce(spring_.spring, spring_.damper, error, rel.dot(axis), inertia, h);
    if (!finite(torque) || torque == 0) return;
    // The same torque with opposite signs turns the bodies against each other without adding net
    // spin to the pair.
    c->getRigidBodyB().applyTorque(axis * torque);
    c->getRigidBodyA().applyTorque(-axis * torque);
    c->getRigidBodyB().activate();
}

}  // namespace engine
