/*
 * Holds the settings and frame maths that the joint types share, while the world owns the timing
 * of building and removal. Changes take one of two paths: frameChanged() drops the known frame and
 * reports to the world, whereas limitsChanged() updates the live constraint in place. The
 * connected side's frame is stored in that body's space, or in world space without a body, and the
 * anchors and axes are derived from it. The reduced mass and inertia helpers tell drives how hard
 * the pair is to move.
 */
#include "engine/physics/Joint.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace bullet;

Joint::Joint() = default;

Joint::~Joint() {
    if (world_) world_->removeJoint(this);
}

void Joint::OnEnable() { PhysicsWorld::current().addJoint(this); }

void Joint::OnDisable() {
    if (world_) world_->removeJoint(this);
}

void Joint::setConnectedBody(Rigidbody* body) {
    connected_ = body;
    // Recorded separately from the reference, so a null passed here counts as a link to the world.
    connectedToWorld_ = body == nullptr;
    frameChanged();
}

void Joint::setAnchor(Vector3 local) {
    if (!finite(local)) return;
    anchor_ = local;
    frameChanged();
}

void Joint::setAxis(Vector3 local) {
    if (!finite(local)) return;
    axis_ = local;
    frameChanged();
}

void Joint::setEnableCollision(bool on) {
    if (enableCollision_ == on) return;
    enableCollision_ = on;
    if (world_) world_->jointChanged(this);
}

void Joint::setProjectionDistance(float metres) {
    if (!std::isfinite(metres)) return;
    projectionDistance_ = metres > 0 ? metres : 0;
}

void Joint::frameChanged() {
    framesKnown_ = false;
    if (world_) world_->jointChanged(this);
}

void Joint::limitsChanged() {
    // Nothing to update before the joint is built; the stored limits are there for configure() to
    // read later.
    if (!constraint_) return;
    configure(*constraint_);
    if (Rigidbody* own = own_.get()) own->wakeUp();
    if (builtConnected_) builtConnected_->wakeUp();
}

Vector3 Joint::secondaryAxisLocal() const { return {0, 1, 0}; }

Vector3 Joint::connectedAnchor() const { return connectedFramePos_; }

Vector3 Joint::worldAnchor() const {
    const Rigidbody* own = own_.get();
    if (!own) own = getComponent<Rigidbody>();
    const Transform* t = transform();
    // Body poses carry no scale, so it is applied here: scale 2 puts an anchor of (0, 1, 0) 2 m
    // from the object's origin.
    const Vector3 a = scale(t->lossyScale(), anchor_);
    if (!own) return t->position() + t->rotation() * a;
    return own->position() + own->rotation() * a;
}

Vector3 Joint::worldConnectedAnchor() const {
    // Until the frame is known both anchors coincide, so the joint shows no gap.
    if (!framesKnown_) return worldAnchor();
    if (const Rigidbody* c = builtConnected_ ? builtConnected_ : connected_.get())
        return c->position() + c->rotation() * connectedFramePos_;
    return connectedFramePos_;
}

void Joint::jointAxesWorld(Vector3 axes[3]) const {
    const Rigidbody* c = builtConnected_;
    // Without a connected body the stored rotation is already in world space.
    const Quaternion q = c ? (c->rotation() * connectedFrameRot_).normalized() : connectedFrameRot_;
    axes[0] = q * Vector3{1, 0, 0};
    axes[1] = q * Vector3{0, 1, 0};
    axes[2] = q * Vector3{0, 0, 1};
}

float Joint::reducedMassAlong(Vector3 dir, Vector3 ownPoint, Vector3 connectedPoint) const {
    btScalar denom = 0;
    if (const Rigidbody* own = own_.get()) {
        const btRigidBody* r = own->bulletBody();
        // The denominator is the velocity gained per unit impulse at that point, including the
        // turn it causes. These add up over both bodies: two of 2 kg pushed through their centres
        // give 0.5 + 0.5 = 1, so a reduced mass of 1 kg.
        denom += r->computeImpulseDenominator(toBt(ownPoint), toBt(dir));
    }
    if (builtConnected_) {
        const btRigidBody* r = builtConnected_->bulletBody();
        denom += r->computeImpulseDenominator(toBt(connectedPoint), toBt(dir));
    }
    // A sum near zero means no side can move; 0 tells the drives to skip the axis and avoids the
    // division.
    return denom > 1e-12f ? 1.0f / denom : 0.0f;
}

float Joint::reducedInertiaAbout(Vector3 axis) const {
    btScalar denom = 0;
    // The same sum for turning, with inverse inertia about the axis in place of inverse mass. A
    // missing side adds nothing, as if it were immovable.
    if (const Rigidbody* own = own_.get()) denom += own->bulletBody()->computeAngularImpulseDenominator(toBt(axis));
    if (builtConnected_) denom += builtConnected_->bulletBody()->computeAngularImpulseDenominator(toBt(axis));
    return denom > 1e-12f ? 1.0f / denom : 0.0f;
}

}  // namespace engine
