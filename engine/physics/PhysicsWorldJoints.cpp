#include "engine/physics/PhysicsWorld.h"
// Joints: building a joint's Bullet constraint between its bodies, and dropping it.

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/Rigidbody.h"

namespace engine {


using namespace bullet;
namespace PC = PhysicsConstants;

// ---------------------------------------------------------------- joints

namespace {
Quaternion frameRotation(Vector3 primary, Vector3 secondary) {
    Vector3 x = primary.normalized();
    if (x.sqrMagnitude() < 0.5f) x = {1, 0, 0};
    Vector3 y = secondary - x * dot(x, secondary);
    if (y.sqrMagnitude() < 1e-8f) {
        // Any perpendicular will do: take the world axis least aligned with x.
        const Vector3 pick = std::fabs(x.x) < 0.6f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        y = pick - x * dot(x, pick);
    }
    y = y.normalized();
    const Vector3 z = cross(x, y);
    const btMatrix3x3 m(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    btQuaternion q;
    m.getRotation(q);
    return fromBt(q).normalized();
}
}  // namespace

void PhysicsWorld::buildJoint(Joint* j) {
    if (j->constraint_ || !j->isActiveAndEnabled()) return;
    Rigidbody* own = nullptr;
    for (Rigidbody* r : j->gameObject()->getComponents<Rigidbody>())
        if (r->world_ == this && r->inWorld_) own = r;
    if (!own) return;
    Rigidbody* conn = j->connected_.get();
    if (!conn && !j->connectedToWorld_) return;  // the connected body is gone: the joint holds nothing
    if (conn && (conn->world_ != this || !conn->inWorld_)) return;
    if (conn == own) {
        Debug::logWarning("joint on '" + j->gameObject()->name() + "' is connected to its own body");
        return;
    }

    const Transform* ot = own->transform();
    const Vector3 anchor = scale(ot->lossyScale(), j->anchor_);
    const Quaternion frameRot = frameRotation(j->axis_, j->secondaryAxisLocal());
    if (!j->framesKnown_) {
        const Vector3 worldPos = own->position() + own->rotation() * anchor;
        const Quaternion worldRot = (own->rotation() * frameRot).normalized();
        if (conn) {
            const Quaternion inv = conn->rotation().inverse();
            j->connectedFramePos_ = inv * (worldPos - conn->position());
            j->connectedFrameRot_ = (inv * worldRot).normalized();
        } else {
            j->connectedFramePos_ = worldPos;
            j->connectedFrameRot_ = worldRot;
        }
        j->framesKnown_ = true;
    }
    const btTransform inOwn = pose(anchor - own->comOffset_, frameRot);
    const btTransform inConn = conn ? pose(j->connectedFramePos_ - conn->comOffset_, j->connectedFrameRot_)
                                    : pose(j->connectedFramePos_, j->connectedFrameRot_);
    btRigidBody& a = conn ? *conn->body_ : btTypedConstraint::getFixedBody();
    j->constraint_ = std::make_unique<btGeneric6DofSpring2Constraint>(a, *own->body_, inConn, inOwn, RO_XYZ);
    for (int axis = 0; axis < 6; ++axis) j->constraint_->setParam(BT_CONSTRAINT_STOP_ERP, PC::JointStopErp, axis);
    j->configure(*j->constraint_);
    world_->addConstraint(j->constraint_.get(), !j->enableCollision_);
    j->own_ = own;
    j->builtConnected_ = conn;
    own->body_->activate(true);
    if (conn) conn->body_->activate(true);
}

namespace {

// How far `b`'s anchor sits beyond what the joint allows, per axis of the joint frame on `a`'s side.
btVector3 heldAxesExcess(btGeneric6DofSpring2Constraint& c) {
    c.calculateTransforms();
    const btTransform& fa = c.getCalculatedTransformA();
    const btVector3 d = fa.getBasis().transpose() * (c.getCalculatedTransformB().getOrigin() - fa.getOrigin());
    btVector3 lo, hi;
    c.getLinearLowerLimit(lo);
    c.getLinearUpperLimit(hi);
    btVector3 excess(0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        if (lo[i] > hi[i]) continue;  // free
        if (d[i] < lo[i]) excess[i] = d[i] - lo[i];
        if (d[i] > hi[i]) excess[i] = d[i] - hi[i];
    }
    return fa.getBasis() * excess;  // world
}

// Moves `r` as an impulse `p` at `arm` from its centre of mass would, but as a change of pose.
void nudge(btRigidBody& r, const btVector3& p, const btVector3& arm) {
    btTransform t = r.getCenterOfMassTransform();
    t.setOrigin(t.getOrigin() + p * r.getInvMass() * r.getLinearFactor());
    const btVector3 turn = (r.getInvInertiaTensorWorld() * arm.cross(p)) * r.getAngularFactor();
    const btScalar angle = turn.length();
    if (angle > 1e-9f) t.setRotation((btQuaternion(turn / angle, angle) * t.getRotation()).normalized());
    r.setCenterOfMassTransform(t);
    r.setInterpolationWorldTransform(t);
}

}  // namespace

bool PhysicsWorld::restsOnScenery(const btRigidBody& r) const {
    return pinsHeld_ && std::find(pinned_.begin(), pinned_.end(), &r) != pinned_.end();
}

void PhysicsWorld::projectJoints() {
    // Joints tied together through their bodies (one bike and its rider) settle together and
    // apart from every other, so how many passes one bike needs never changes another's ride.
    std::vector<Joint*> projected;
    for (Joint* j : joints_)
        if (j->constraint_ && j->projectionDistance_ > 0) projected.push_back(j);
    if (projected.empty()) return;

    // A body pressed on scenery (a wheel on the ground) stays where the contacts put it: the
    // joint's other side comes to it, so projection never pushes a part into the ground.
    pinned_.clear();
    const int manifolds = dispatcher_->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const btRigidBody* b0 = btRigidBody::upcast(m->getBody0());
        const btRigidBody* b1 = btRigidBody::upcast(m->getBody1());
        const bool fixed0 = !b0 || b0->getInvMass() == 0, fixed1 = !b1 || b1->getInvMass() == 0;
        if (fixed0 == fixed1) continue;
        bool pressed = false;
        for (int k = 0; k < m->getNumContacts() && !pressed; ++k) pressed = m->getContactPoint(k).getDistance() <= 0;
        if (pressed) pinned_.push_back(fixed0 ? b1 : b0);
    }
    std::vector<const btRigidBody*> bodies;
    std::vector<int> parent;
    auto find = [&](int i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    auto idOf = [&](const btRigidBody& r) {
        if (r.getInvMass() == 0) return -1;  // the world or a fixed body ties nothing together
        for (std::size_t i = 0; i < bodies.size(); ++i)
            if (bodies[i] == &r) return static_cast<int>(i);
        bodies.push_back(&r);
        parent.push_back(static_cast<int>(parent.size()));
        return static_cast<int>(bodies.size()) - 1;
    };
    std::vector<int> groupOf(projected.size());
    for (std::size_t k = 0; k < projected.size(); ++k) {
        btGeneric6DofSpring2Constraint* c = projected[k]->constraint_.get();
        const int a = idOf(c->getRigidBodyA()), b = idOf(c->getRigidBodyB());
        if (a >= 0 && b >= 0) parent[find(a)] = find(b);
    }
    for (std::size_t k = 0; k < projected.size(); ++k) {
        btGeneric6DofSpring2Constraint* c = projected[k]->constraint_.get();
        const int a = idOf(c->getRigidBodyA());
        groupOf[k] = find(a >= 0 ? a : idOf(c->getRigidBodyB()));
    }
    std::vector<bool> done(projected.size(), false);
    std::vector<Joint*> group;
    for (std::size_t first = 0; first < projected.size(); ++first) {
        if (done[first]) continue;
        group.clear();
        for (std::size_t k = first; k < projected.size(); ++k)
            if (groupOf[k] == groupOf[first]) {
                group.push_back(projected[k]);
                done[k] = true;
            }
        // After a hard landing the pressed bodies can sit where no pose of the free parts meets
        // every joint (after one landing a wheel stayed 9 mm off its axle through 400 passes).
        // Passes that still move after the first ones move the pressed bodies too; the contacts
        // push them out of the ground again in the next sub-step.
        bool moved = true;
        pinsHeld_ = true;
        for (int pass = 0; pass < PC::JointProjectionPasses && moved; ++pass) {
            if (pass == PC::PinnedProjectionPasses) pinsHeld_ = false;
            moved = false;
            for (Joint* j : group) moved = projectJoint(*j) || moved;
        }
        pinsHeld_ = true;
    }
}

bool PhysicsWorld::projectJoint(Joint& joint) {
    Joint* j = &joint;
    btGeneric6DofSpring2Constraint* c = j->constraint_.get();
    btRigidBody& a = c->getRigidBodyA();
    btRigidBody& b = c->getRigidBodyB();
    const bool dynamicA = a.getInvMass() > 0 && !a.isStaticOrKinematicObject();
    const bool dynamicB = b.getInvMass() > 0 && !b.isStaticOrKinematicObject();
    // Both pressed on scenery (a swingarm scraping beside its wheel): both move.
    const bool pinnedA = restsOnScenery(a), pinnedB = restsOnScenery(b);
    const bool moveA = dynamicA && (!pinnedA || pinnedB || !dynamicB);
    const bool moveB = dynamicB && (!pinnedB || pinnedA || !dynamicA);
    if (!moveA && !moveB) return false;
    const btVector3 w = heldAxesExcess(*c);
    const btScalar gap = w.length();
    if (gap <= j->projectionDistance_) return false;
    // b's anchor is `w` too far from a's: close it as an impulse along it would share
    // the move between the two, turning each about its centre of mass.
    const btVector3 n = w / gap;
    const btVector3 pa = c->getCalculatedTransformA().getOrigin();
    const btVector3 pb = c->getCalculatedTransformB().getOrigin();
    const btVector3 ra = pa - a.getCenterOfMassPosition(), rb = pb - b.getCenterOfMassPosition();
    const btScalar denom = (moveB ? b.computeImpulseDenominator(pb, n) : 0) + (moveA ? a.computeImpulseDenominator(pa, n) : 0);
    if (denom <= 1e-12f) return false;
    const btVector3 push = n * (gap / denom);
    if (moveB) nudge(b, -push, rb);
    if (moveA) nudge(a, push, ra);
    // And the two no longer part along it.
    const btScalar separating = (b.getVelocityInLocalPoint(rb) - a.getVelocityInLocalPoint(ra)).dot(n);
    if (separating <= 0) return true;
    const btVector3 impulse = n * (separating / denom);
    if (moveB) b.applyImpulse(-impulse, rb);
    if (moveA) a.applyImpulse(impulse, ra);
    return true;
}

void PhysicsWorld::dropJoint(Joint* j) {
    if (j->constraint_) {
        world_->removeConstraint(j->constraint_.get());
        j->constraint_.reset();
        if (Rigidbody* own = j->own_.get(); own && own->inWorld_) own->body_->activate(true);
        if (j->builtConnected_ && j->builtConnected_->inWorld_) j->builtConnected_->body_->activate(true);
    }
    j->builtConnected_ = nullptr;
    dirty_ = true;
}

}  // namespace engine
