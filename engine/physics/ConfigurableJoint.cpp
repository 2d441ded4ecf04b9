/*
 * Turns per-axis motions and limits into Bullet's lower and upper limits, and pulls the anchors
 * towards a target with explicit forces. Motion and limit setters store their value and call
 * limitsChanged(), which runs configure() on a built constraint. Drive settings and the target
 * never reach Bullet's constraint: applyDrives() reads them afresh before each sub-step. Offsets
 * and drive forces both use the axes of the connected side, so they share one frame.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace bullet;
namespace PC = PhysicsConstants;

void ConfigurableJoint::setSecondaryAxis(Vector3 local) {
    if (!finite(local)) return;
    secondaryAxis_ = local;
    frameChanged();
}

// Indices 0 to 2 are linear x, y, z and 3 to 5 angular x, y, z; configure() and applyDrives()
// depend on that order. The index is not range-checked.
void ConfigurableJoint::setMotion(int index, ConfigurableJointMotion m) {
    motion_[index] = m;
    limitsChanged();
}

void ConfigurableJoint::setXMotion(ConfigurableJointMotion m) { setMotion(0, m); }
void ConfigurableJoint::setYMotion(ConfigurableJointMotion m) { setMotion(1, m); }
void ConfigurableJoint::setZMotion(ConfigurableJointMotion m) { setMotion(2, m); }
void ConfigurableJoint::setAngularXMotion(ConfigurableJointMotion m) { setMotion(3, m); }
void ConfigurableJoint::setAngularYMotion(ConfigurableJointMotion m) { setMotion(4, m); }
void ConfigurableJoint::setAngularZMotion(ConfigurableJointMotion m) { setMotion(5, m); }

void ConfigurableJoint::setLinearLimit(float metres) {
    if (!finite(metres)) return;
    linearLimit_ = std::max(0.0f, metres);
    limitsChanged();
}

void ConfigurableJoint::setLowAngularXLimit(float deg) {
    if (!finite(deg)) return;
    lowAngularX_ = deg;
    limitsChanged();
}

void ConfigurableJoint::setHighAngularXLimit(float deg) {
    if (!finite(deg)) return;
    highAngularX_ = deg;
    limitsChanged();
}

void ConfigurableJoint::setAngularYLimit(float deg) {
    if (!finite(deg)) return;
    angularY_ = deg;
    limitsChanged();
}

void ConfigurableJoint::setAngularZLimit(float deg) {
    if (!finite(deg)) return;
    angularZ_ = deg;
    limitsChanged();
}

void ConfigurableJoint::setTargetPosition(Vector3 t) {
    if (!finite(t)) return;
    target_ = t;
    // A sleeping body would not follow the new target, so it is woken; the limits stay as they
    // are.
    if (ownBody()) ownBody()->wakeUp();
}

void ConfigurableJoint::configure(btGeneric6DofSpring2Constraint& c) const {
    auto range = [](ConfigurableJointMotion m, btScalar lo, btScalar hi, btScalar& outLo, btScalar& outHi) {
        switch (m) {
            case ConfigurableJointMotion::Locked:
                outLo = outHi = 0;
                break;
            case ConfigurableJointMotion::Limited:
                outLo = lo;
                outHi = hi;
                break;
            case ConfigurableJointMotion::Free:
                outLo = 1;  // lower above upper: free
                outHi = -1;
                break;
        }
    };
    btVector3 lo, hi;
    // A Limited axis with a linear limit of 0 comes out as [0, 0], the same as Locked.
    for (int i = 0; i < 3; ++i) range(motion_[i], -linearLimit_, linearLimit_, lo[i], hi[i]);
    c.setLinearLowerLimit(lo);
    c.setLinearUpperLimit(hi);
    const float deg = Mathf::Deg2Rad;
    // Bullet measures the connected body against this one: [low, high] becomes [-high, -low].
    const float lx = -std::clamp(std::max(lowAngularX_, highAngularX_), -180.0f, 180.0f) * deg;
    // Sorting with max and min accepts the two limits in either order. Low -30 and high 60 give
    // -60 and 30 degrees, stored in radians.
    const float hx = -std::clamp(std::min(lowAngularX_, highAngularX_), -180.0f, 180.0f) * deg;
    // The y cap is in radians, so it comes after the conversion, while z is capped in degrees
    // before it. The sign is dropped: -40 means ±40.
    const float ly = std::min(std::fabs(angularY_) * deg, PC::MaxSwingYLimit);
    const float lz = std::min(std::fabs(angularZ_), 180.0f) * deg;
    range(motion_[3], lx, hx, lo[0], hi[0]);
    // The middle axis of the x-y-z order cannot turn freely past ±90°.
    if (motion_[4] == ConfigurableJointMotion::Free) {
        lo[1] = -PC::MaxSwingYLimit;
        hi[1] = PC::MaxSwingYLimit;
    } else {
        range(motion_[4], -ly, ly, lo[1], hi[1]);
    }
    range(motion_[5], -lz, lz, lo[2], hi[2]);
    c.setAngularLowerLimit(lo);
    c.setAngularUpperLimit(hi);
}

Vector3 ConfigurableJoint::currentOffset() const {
    if (!isBuilt()) return {};
    Vector3 axes[3];
    jointAxesWorld(axes);
    // Same difference and axes as the drive uses, so the result compares directly with
    // targetPosition().
    const Vector3 d = worldAnchor() - worldConnectedAnchor();
    return {dot(d, axes[0]), dot(d, axes[1]), dot(d, axes[2])};
}

void ConfigurableJoint::applyDrives(float h) {
    Rigidbody* own = ownBody();
    if (!own) return;
    Rigidbody* conn = builtConnectedBody();
    Vector3 axes[3];
    jointAxesWorld(axes);
    const Vector3 pOwn = worldAnchor();
    const Vector3 pConn = worldConnectedAnchor();
    // Speed of this anchor as seen from the connected one; the world side counts as still.
    const Vector3 vRel = own->getPointVelocity(pOwn) - (conn ? conn->getPointVelocity(pConn) : Vector3{});
    Vector3 force{};
    for (int i = 0; i < 3; ++i) {
        const JointDrive& d = drive_[i];
        if (motion_[i] == ConfigurableJointMotion::Locked || (d.positionSpring <= 0 && d.positionDamper <= 0)) continue;
        const float m = reducedMassAlong(axes[i], pOwn, pConn);
        // Zero means that nothing can give way along this axis, so a force would be pointless.
        if (m <= 0) continue;
        const float offset = dot(pOwn - pConn, axes[i]);
        const float limit = std::max(0.0f, d.maximumForce);
        const float target = i == 0 ? target_.x : (i == 1 ? target_.y : target_.z);
        // Target 0.5 and offset 0.2 leave an error of 0.3. A spring of 100 without damper then
        // asks for at most 30, and a maximumForce of 20 cuts that to 20.
        const float spring = driveForce(d.positionSpring, d.positionDamper, target - offset, dot(vRel, axes[i]), m, h);
        const float f = std::clamp(spring, -limit, limit);
        force += axes[i] * f;
    }
    // Leaving before wakeUp() lets a joint that needs no force go to sleep, and keeps NaN out of
    // Bullet.
    if (force == Vector3{} || !finite(force)) return;
    // Bullet takes the point relative to the centre of mass; an anchor away from it also gives a
    // torque.
    own->bulletBody()->applyForce(toBt(force), toBt(pOwn - own->worldCenterOfMass()));
    own->wakeUp();
    if (conn) {
        conn->bulletBody()->applyForce(toBt(-force), toBt(pConn - conn->worldCenterOfMass()));
        conn->wakeUp();
    }
}

}  // namespace engine
