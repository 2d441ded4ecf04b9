/*
 * Wraps one Bullet body per component and turns property changes and forces into changes on it.
 * The Bullet body exists from construction on, but its pose counts only while inWorld_ is set;
 * until then position and rotation come from the transform. Continuous forces and accelerations
 * are gathered in members for the next fixed step, while impulses and velocity changes act on the
 * body at once. Getters and impulses that depend on the built shape call ensureBuilt first, so a
 * pending rebuild is done before they use it.
 */
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btEmptyShape.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

using namespace bullet;
namespace PC = PhysicsConstants;

Rigidbody::Rigidbody()
    : angularDrag_(PC::DefaultAngularDrag), maxAngularVelocity_(PC::DefaultMaxAngularVelocity) {
    // Bullet keeps only a raw pointer to the shape, so this member has to own it.
    emptyShape_ = std::make_unique<btEmptyShape>();
    inertiaPerKg_ = Vector3::one() * PC::EmptyBodyInertiaPerKg;
    btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, emptyShape_.get(), toBt(inertiaPerKg_ * mass_));
    info.m_linearDamping = 0;  // drag is applied by the world, as 1/(1 + drag·dt)
    info.m_angularDamping = 0;
    info.m_linearSleepingThreshold = PC::SleepLinearVelocity;
    info.m_angularSleepingThreshold = PC::SleepAngularVelocity;
    body_ = std::make_unique<btRigidBody>(info);
    // Gravity is set per body by the world; no gyroscopic term, as in the usual game engine.
    body_->setFlags(BT_DISABLE_WORLD_GRAVITY);
    body_->setCollisionFlags(body_->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    // The pointer and index let collision code tell a body's object from a collider's own and get
    // back to this component.
    body_->setUserPointer(this);
    body_->setUserIndex(BodyObject);
}

Rigidbody::~Rigidbody() {
    // The world was handed a raw pointer to this in OnEnable, so it has to let go before the
    // members are destroyed.
    if (world_) world_->removeBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::current().addBody(this); }

void Rigidbody::OnDisable() {
    if (world_) world_->removeBody(this);
}

// Flushes only when the body has a world and is not in it yet or is marked for a rebuild. Without
// a world nothing happens, and callers get the values of the last build or the defaults.
void Rigidbody::ensureBuilt() const {
    if (world_ && (!inWorld_ || needsRebuild_)) world_->flush();
}

// ---------------------------------------------------------------- mass and shape

void Rigidbody::setMass(float kg) {
    if (!finite(kg)) return;
    // The lower bound matters to Bullet, which takes mass 0 as immovable. NaN is turned away above
    // because clamp would let it through.
    mass_ = std::clamp(kg, PC::MinMass, PC::MaxMass);
    updateMassProps();
}

// Carries mass, inertia and the kinematic state over to Bullet; whatever changes one of them has
// to call this afterwards.
void Rigidbody::updateMassProps() {
    btRigidBody* r = body_.get();
    int flags = r->getCollisionFlags();
    if (kinematic_) {
        r->setMassProps(0, btVector3(0, 0, 0));
        // The flags are read again because setMassProps with mass 0 has just marked the body
        // static, and it should be kinematic only.
        flags = (r->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        r->setCollisionFlags(flags);
        r->forceActivationState(DISABLE_DEACTIVATION);
        r->setLinearVelocity(btVector3(0, 0, 0));
        r->setAngularVelocity(btVector3(0, 0, 0));
    } else {
        const Vector3 natural = inertiaPerKg_ * mass_;
        Vector3 inertia = natural;
        if (inertiaOverridden_) {
            // The floor is a share of the natural inertia, which grows with the mass, so it is
            // worked out again on each call and the override itself stays as it was set.
            const Vector3 floor = natural * PC::InertiaOverrideFloor;
            inertia = {std::max(inertiaOverride_.x, floor.x), std::max(inertiaOverride_.y, floor.y),
                       std::max(inertiaOverride_.z, floor.z)};
        }
        // Bullet stores inverse moments and takes 0 as an axis that cannot turn, so each moment is
        // kept above zero.
        inertia = {std::max(inertia.x, PC::MinInertia), std::max(inertia.y, PC::MinInertia),
                   std::max(inertia.z, PC::MinInertia)};
        r->setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        r->setMassProps(mass_, toBt(inertia));
        // Leaving the kinematic state needs the forced call: setActivationState does not change a
        // body whose deactivation is disabled.
        if (r->getActivationState() == DISABLE_DEACTIVATION) r->forceActivationState(ACTIVE_TAG);
    }
    // The world-space inverse inertia is cached in the body and would keep the old values without
    // this.
    r->updateInertiaTensor();
    // The gravity force scales with the mass.
    r->setGravity(r->getGravity());
}

void Rigidbody::setCenterOfMass(Vector3 local) {
    if (!finite(local)) return;
    comOverridden_ = true;
    comLocal_ = local;
    if (world_) world_->bodyChanged(this);
}

void Rigidbody::resetCenterOfMass() {
    comOverridden_ = false;
    if (world_) world_->bodyChanged(this);
}

// An explicit centre is returned as set. Otherwise the built offset, which has the scale in it, is
// divided by the scale: offset 1 at scale 2 gives 0.5, and an axis with scale 0 gives 0.
Vector3 Rigidbody::centerOfMass() const {
    if (comOverridden_) return comLocal_;
    ensureBuilt();
    const Vector3 s = transform()->lossyScale();
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
    return {div(comOffset_.x, s.x), div(comOffset_.y, s.y), div(comOffset_.z, s.z)};
}

Vector3 Rigidbody::comWorldOffset() const { return rotation() * comOffset_; }

Vector3 Rigidbody::worldCenterOfMass() const {
    ensureBuilt();
    if (inWorld_) return fromBt(body_->getCenterOfMassPosition());
    return transform()->position() + transform()->rotation() * comOffset_;
}

Vector3 Rigidbody::inertiaTensor() const {
    ensureBuilt();
    // Bullet holds zero mass and inertia for a kinematic body, so the value is worked out from the
    // shapes instead.
    if (kinematic_) return inertiaPerKg_ * mass_;
    return fromBt(body_->getLocalInertia());
}

void Rigidbody::setInertiaTensor(Vector3 diagonal) {
    if (!finite(diagonal)) return;
    inertiaOverridden_ = true;
    inertiaOverride_ = {std::max(std::fabs(diagonal.x), PC::MinInertia), std::max(std::fabs(diagonal.y), PC::MinInertia),
                        std::max(std::fabs(diagonal.z), PC::MinInertia)};
    updateMassProps();
}

void Rigidbody::resetInertiaTensor() {
    inertiaOverridden_ = false;
    updateMassProps();
}

// ---------------------------------------------------------------- state

Vector3 Rigidbody::velocity() const { return fromBt(body_->getLinearVelocity()); }

void Rigidbody::setVelocity(Vector3 v) {
    if (!finite(v) || kinematic_) return;
    // The factor is 0 on frozen axes: (3, 4, 0) with X frozen becomes (0, 4, 0).
    body_->setLinearVelocity(toBt(v) * body_->getLinearFactor());
    if (!(v == Vector3{})) body_->activate(true);
}

Vector3 Rigidbody::angularVelocity() const { return fromBt(body_->getAngularVelocity()); }

void Rigidbody::setAngularVelocity(Vector3 w) {
    if (!finite(w) || kinematic_) return;
    // Frozen axes are removed before the cap so they use up none of it. With X frozen and a cap of
    // 7, (6, 8, 0) becomes (0, 8, 0) and then (0, 7, 0); capping first would leave (0, 5.6, 0).
    btVector3 a = toBt(w) * body_->getAngularFactor();
    const btScalar speed = a.length();
    if (speed > maxAngularVelocity_) a *= maxAngularVelocity_ / speed;
    body_->setAngularVelocity(a);
    if (!(w == Vector3{})) body_->activate(true);
}

Vector3 Rigidbody::getPointVelocity(Vector3 worldPoint) const {
    if (!finite(worldPoint)) return {};
    // Bullet wants the point relative to the centre of mass, not to the object's origin.
    return fromBt(body_->getVelocityInLocalPoint(toBt(worldPoint) - body_->getCenterOfMassPosition()));
}

void Rigidbody::setDrag(float perSecond) {
    if (finite(perSecond)) drag_ = std::max(0.0f, perSecond);
}

void Rigidbody::setAngularDrag(float perSecond) {
    if (finite(perSecond)) angularDrag_ = std::max(0.0f, perSecond);
}

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    // Outside a world there is no gravity to copy yet, so the body gets zero.
    const Vector3 g = world_ ? world_->gravity() : Vector3{};
    body_->setGravity(on ? toBt(g) : btVector3(0, 0, 0));
    if (inWorld_ && !kinematic_) body_->activate(true);
}

void Rigidbody::setIsKinematic(bool on) {
    if (kinematic_ == on) return;
    kinematic_ = on;
    updateMassProps();
    if (world_) world_->bodyChanged(this);
}

void Rigidbody::setMaxAngularVelocity(float radPerSecond) {
    if (!finite(radPerSecond)) return;
    maxAngularVelocity_ = std::max(0.0f, radPerSecond);
    // Setting the current spin again applies the new cap to it at once; this also wakes a body
    // that is spinning.
    setAngularVelocity(angularVelocity());
}

void Rigidbody::setConstraints(unsigned flags) {
    constraints_ = flags & RigidbodyConstraints::FreezeAll;
    applyFactors();
}

bool Rigidbody::freezeRotation() const {
    return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::setFreezeRotation(bool on) {
    setConstraints(on ? constraints_ | RigidbodyConstraints::FreezeRotation
                      : constraints_ & ~RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::applyFactors() {
    auto free = [this](unsigned bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
    namespace RC = RigidbodyConstraints;
    const btVector3 lin(free(RC::FreezePositionX), free(RC::FreezePositionY), free(RC::FreezePositionZ));
    const btVector3 ang(free(RC::FreezeRotationX), free(RC::FreezeRotationY), free(RC::FreezeRotationZ));
    body_->setLinearFactor(lin);
    body_->setAngularFactor(ang);
    // The factors only hold back later pushes, so speed already present on a newly frozen axis has
    // to be cleared or the body would drift on.
    body_->setLinearVelocity(body_->getLinearVelocity() * lin);
    body_->setAngularVelocity(body_->getAngularVelocity() * ang);
}

Vector3 Rigidbody::position() const {
    if (!inWorld_) return transform()->position();
    const btTransform& t = body_->getWorldTransform();
    const Quaternion q = fromBt(t.getRotation());
    // Bullet's origin is the centre of mass. With it at (0, 2, 0), an offset of (0, 0.5, 0) and no
    // rotation, the object is at (0, 1.5, 0).
    return fromBt(t.getOrigin()) - q * comOffset_;
}

Quaternion Rigidbody::rotation() const {
    if (!inWorld_) return transform()->rotation();
    return fromBt(body_->getWorldTransform().getRotation()).normalized();
}

void Rigidbody::wakeUp() {
    if (!kinematic_) body_->activate(true);
}

void Rigidbody::sleep() {
    if (kinematic_) return;
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::isSleeping() const { return body_->getActivationState() == ISLAND_SLEEPING; }

// ---------------------------------------------------------------- forces

void Rigidbody::addForce(Vector3 force, ForceMode mode) {
    // A zero force returns here, so it does not wake a sleeping body.
    if (!finite(force) || kinematic_ || force == Vector3{}) return;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            acceleration_ += force;
            break;
        case ForceMode::Impulse:
            ensureBuilt();
            body_->applyCentralImpulse(toBt(force));
            break;
        case ForceMode::VelocityChange:
            // Mass plays no part, and the factor is applied by hand because setLinearVelocity does
            // not apply it.
            body_->setLinearVelocity(body_->getLinearVelocity() + toBt(force) * body_->getLinearFactor());
            break;
    }
    body_->activate(true);
}

void Rigidbody::addTorque(Vector3 torque, ForceMode mode) {
    if (!finite(torque) || kinematic_ || torque == Vector3{}) return;
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            // The spin gained depends on the inertia, which a pending rebuild can change.
            ensureBuilt();
            body_->applyTorqueImpulse(toBt(torque));
            setAngularVelocity(angularVelocity());  // the cap holds at once
            break;
        case ForceMode::VelocityChange:
            setAngularVelocity(angularVelocity() + scale(torque, fromBt(body_->getAngularFactor())));
            break;
    }
    body_->activate(true);
}

void Rigidbody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    if (!finite(force) || !finite(worldPoint) || kinematic_ || force == Vector3{}) return;
    // The arm below is measured from the centre of mass, so that has to be built first.
    ensureBuilt();
    const Vector3 arm = worldPoint - worldCenterOfMass();
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            // A force (0, 0, 10) at arm (2, 0, 0) adds the torque (0, -20, 0).
            torque_ += cross(arm, force);
            break;
        case ForceMode::Acceleration:
            // Turned into a force so that it can also give a torque: acceleration 3 on mass 2 adds
            // force 6.
            force_ += force * mass_;
            torque_ += cross(arm, force * mass_);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(toBt(force), toBt(arm));
            setAngularVelocity(angularVelocity());
            break;
        case ForceMode::VelocityChange:
            // Multiplying by the mass cancels Bullet's division by it, so the linear change is
            // `force` itself on free axes.
            body_->applyImpulse(toBt(force * mass_), toBt(arm));
            setAngularVelocity(angularVelocity());
            break;
    }
    body_->activate(true);
}

void Rigidbody::addRelativeForce(Vector3 localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void Rigidbody::addRelativeTorque(Vector3 localTorque, ForceMode mode) {
    addTorque(rotation() * localTorque, mode);
}

}  // namespace engine
