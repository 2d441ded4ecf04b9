/*
 * Defers most Bullet work: the add and changed calls set pending_, needsRebuild_ and dirty_, while
 * removals take objects out of Bullet at once. bindCollider turns a collider into a standalone
 * static or trigger object, or lists it as a solid part of the nearest registered body.
 * rebuildBody then makes one shape, centre of mass and inertia from that list, so a body's
 * colliders must be bound before it is rebuilt. Body shapes point at collider shapes without
 * owning them, so unbinding a part swaps in the empty shape first.
 */
#include "engine/physics/PhysicsWorld.h"
// Registering bodies and colliders, and binding them into the Bullet world (shapes, mass, inertia).

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/PhysicsWorldShared.h"
#include "engine/physics/Rigidbody.h"

namespace engine {


using namespace bullet;
using namespace worldparts;
namespace PC = PhysicsConstants;

// ---------------------------------------------------------------- registration

void PhysicsWorld::addBody(Rigidbody* b) {
    // A body that already has a world is left alone, so a repeated call cannot list it twice in
    // bodies_.
    if (b->world_) return;
    b->world_ = this;
    b->needsRebuild_ = true;
    b->depth_ = depthOf(b->transform());
    bodies_.push_back(b);
    b->body_->setGravity(b->useGravity_ ? toBt(gravity_) : btVector3(0, 0, 0));
    orderDirty_ = true;
    dirty_ = true;
    // Colliders at or below this object may now belong to this body rather than to a parent's body
    // or the scenery, so they must be bound again.
    markSubtree(b->gameObject());
}

void PhysicsWorld::removeBody(Rigidbody* b) {
    if (b->world_ != this) return;
    // A joint counts whichever end this body is on. It loses its constraint but stays in joints_.
    for (Joint* j : joints_)
        if (j->own_.get() == b || j->builtConnected_ == b) dropJoint(j);
    // Catches solid parts and riding triggers alike, since both set body_. unbindCollider edits
    // the body's own list, not colliders_, so this loop stays valid.
    for (Collider* c : colliders_) {
        if (c->body_ != b) continue;
        unbindCollider(c);
        c->pending_ = true;
    }
    // Needed for a body without solid parts; otherwise unbinding has already taken it out and this
    // returns at once.
    takeBodyOut(b);
    b->colliders_.clear();
    b->plainCollider_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
    // Must be cleared before the colliders are bound again, because nearestBody passes over bodies
    // whose world_ is not this one.
    b->world_ = nullptr;
    markSubtree(b->gameObject());  // its colliders may now be static or join a parent's body
    dirty_ = true;
}

void PhysicsWorld::bodyChanged(Rigidbody* b) {
    b->needsRebuild_ = true;
    dirty_ = true;
}

void PhysicsWorld::addCollider(Collider* c) {
    if (c->world_) return;
    c->world_ = this;
    c->pending_ = true;
    colliders_.push_back(c);
    dirty_ = true;
}

void PhysicsWorld::removeCollider(Collider* c) {
    if (c->world_ != this) return;
    unbindCollider(c);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    c->world_ = nullptr;
    c->pending_ = false;
}

void PhysicsWorld::colliderChanged(Collider* c) {
    c->pending_ = true;
    dirty_ = true;
}

void PhysicsWorld::addJoint(Joint* j) {
    if (j->world_) return;
    j->world_ = this;
    joints_.push_back(j);
    dirty_ = true;
}

void PhysicsWorld::removeJoint(Joint* j) {
    if (j->world_ != this) return;
    dropJoint(j);
    joints_.erase(std::remove(joints_.begin(), joints_.end(), j), joints_.end());
    j->world_ = nullptr;
}

void PhysicsWorld::jointChanged(Joint* j) {
    dropJoint(j);
    dirty_ = true;
}

void PhysicsWorld::markSubtree(GameObject* root) {
    for (Collider* c : root->getComponentsInChildren<Collider>(true)) {
        if (c->world_ != this) continue;
        c->pending_ = true;
        dirty_ = true;
    }
}

Rigidbody* PhysicsWorld::nearestBody(const Collider* c) const {
    // The collider's own object is searched first, so its body wins over one on a parent. An
    // unregistered body is skipped and the search goes on upwards; null means no body carries the
    // collider.
    for (const Transform* t = c->transform(); t; t = t->parent())
        for (const auto& comp : t->gameObject()->components())
            if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && r->world_ == this) return r;
    return nullptr;
}

// ---------------------------------------------------------------- binding

void PhysicsWorld::unbindCollider(Collider* c) {
    switch (c->binding_) {
        case Collider::Binding::None:
            break;
        case Collider::Binding::Static:
        case Collider::Binding::Trigger:
            world_->removeCollisionObject(c->object_.get());
            break;
        case Collider::Binding::BodyShape: {
            Rigidbody* b = c->body_;
            takeBodyOut(b);
            // The body's shape refers to this collider's; nothing may use it until rebuilt.
            b->body_->setCollisionShape(b->emptyShape_.get());
            b->compound_.reset();
            b->plainCollider_ = nullptr;
            b->colliders_.erase(std::remove(b->colliders_.begin(), b->colliders_.end(), c), b->colliders_.end());
            b->needsRebuild_ = true;
            dirty_ = true;
            break;
        }
    }
    // Pairs dropped here raise no exit event, because collectTouches compares only with what is
    // still in touching_.
    forgetPairs(c);
    c->binding_ = Collider::Binding::None;
    c->body_ = nullptr;
}

void PhysicsWorld::bindCollider(Collider* c) {
    // Cleared even when the collider is inactive, which then stays unbound until it is marked
    // again.
    c->pending_ = false;
    if (!c->isActiveAndEnabled()) return;
    Rigidbody* b = nearestBody(c);
    const bool moving = b != nullptr;
    // A scale of -2 asks for the same size as 2, so mirrored objects need no special case.
    const Vector3 scl = absolute(c->transform()->lossyScale());
    // The shape is kept across rebinds unless something createShape depends on has changed: the
    // collider's settings, its scale, or whether a body carries it.
    if (c->shapeDirty_ || !c->shape_ || !(scl == c->builtScale_) || moving != c->builtMoving_) {
        c->shape_ = c->createShape(scl, moving);
        // Lets shapesInteract and contactAdded get from a compound's child shape back to its
        // collider.
        if (c->shape_) c->shape_->setUserPointer(c);
        c->builtScale_ = scl;
        c->builtMoving_ = moving;
        c->shapeDirty_ = false;
    }
    if (!c->shape_) return;  // degenerate: nothing to collide with
    // The mask keeps the index inside the 32 entries of layerIgnore_; 33 would become 1.
    c->layer_ = c->gameObject()->layer() & 31;
    const Transform* t = c->transform();
    c->writtenPosition_ = t->position();
    c->writtenRotation_ = t->rotation();

    // A solid part is only listed here; rebuildBody later puts its shape into Bullet. The collider
    // must be unbound on entry, or it would be listed twice and weighed twice in the mass.
    if (!c->trigger_ && b) {
        b->colliders_.push_back(c);
        c->binding_ = Collider::Binding::BodyShape;
        c->body_ = b;
        takeBodyOut(b);
        b->body_->setCollisionShape(b->emptyShape_.get());
        b->compound_.reset();
        b->plainCollider_ = nullptr;
        b->needsRebuild_ = true;
        return;
    }

    if (!c->object_) c->object_ = std::make_unique<btCollisionObject>();
    btCollisionObject* o = c->object_.get();
    o->setCollisionShape(c->shape_.get());
    o->setUserPointer(c);
    // Tells colliderOf that the user pointer is a Collider and not a Rigidbody.
    o->setUserIndex(OwnObject);
    // Bullet calls its contact-added hook only if at least one object of the pair has this flag.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    // Bullet still generates contacts for a trigger, which collectTouches reads, but applies no
    // push.
    if (c->trigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= b ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    Vector3 pos;
    Quaternion rot;
    shapePose(c, pos, rot);
    o->setWorldTransform(pose(pos, rot));
    o->setInterpolationWorldTransform(o->getWorldTransform());
    if (b) {
        // A trigger riding on a body keeps its offset from the body's object.
        const Quaternion inv = b->transform()->rotation().inverse();
        c->bodyOffsetPos_ = inv * (pos - b->transform()->position());
        c->bodyOffsetRot_ = (inv * rot).normalized();
        // Bullet skips a pair when neither object is active, so a riding trigger stays awake to
        // meet static and sleeping objects.
        o->forceActivationState(DISABLE_DEACTIVATION);
        c->binding_ = Collider::Binding::Trigger;
        c->body_ = b;
    } else {
        o->forceActivationState(ISLAND_SLEEPING);
        c->binding_ = Collider::Binding::Static;
    }
    // This group and mask turn nothing away here; the pair filter decides instead.
    world_->addCollisionObject(o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
}

void PhysicsWorld::takeBodyOut(Rigidbody* b) {
    if (!b->inWorld_) return;
    world_->removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    for (Collider* c : b->colliders_) forgetPairs(c);
}

namespace {

// A solid collider of a body, posed in the body object's rotated frame, with its volume.
struct BodyPart {
    Collider* c;
    Vector3 pos;
    Quaternion rot;
    float volume;
};

// The parts' centre, each weighted by its share of the volume (a uniform density).
Vector3 volumeCentre(const std::vector<BodyPart>& parts, float totalVolume) {
    Vector3 com{};
    // With volumes 1 and 3 at x = 0 and x = 4, the centre is at x = 3. With no parts the loop
    // never runs, so a zero total is not divided by.
    for (const BodyPart& p : parts) com += p.pos * (p.volume / totalVolume);
    return com;
}

// Adds a part's inertia about the centre of mass to `tensor`: its own diagonal inertia `local`
// (for `share` kg) turned by `rot`, and the parallel-axis term for its offset `d`.
void addPartInertia(btMatrix3x3& tensor, const btVector3& local, const Quaternion& rot, const btVector3& d, float share) {
    const btMatrix3x3 r(toBt(rot));
    btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
    btMatrix3x3 rotated = r * diag * r.transpose();
    const btScalar d2 = d.length2();
    // For d = (0, 3, 0) and a share of 0.5, this adds 4.5 about x and z and nothing about y.
    btMatrix3x3 parallel(d2 - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(), d2 - d.y() * d.y(),
                         -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(), d2 - d.z() * d.z());
    for (int i = 0; i < 3; ++i) tensor[i] += rotated[i] + parallel[i] * share;
}

}  // namespace

void PhysicsWorld::rebuildBody(Rigidbody* b) {
    takeBodyOut(b);
    b->needsRebuild_ = false;
    // Bullet's constraint frames are relative to the centre of mass, which may move below, so
    // constraints on this body cannot be kept.
    for (Joint* j : joints_)
        if (j->own_.get() == b || j->builtConnected_ == b) dropJoint(j);

    const Transform* t = b->transform();
    const Vector3 objPos = t->position();
    const Quaternion objRot = t->rotation();
    const Quaternion inv = objRot.inverse();

    std::vector<BodyPart> parts;
    float totalVolume = 0;
    for (Collider* c : b->colliders_) {
        Vector3 p;
        Quaternion q;
        shapePose(c, p, q);
        // The floor keeps the total above zero: two parts without volume get a share of 0.5 each.
        const float v = std::max(c->volume(c->builtScale_), 1e-12f);
        parts.push_back({c, inv * (p - objPos), (inv * q).normalized(), v});
        totalVolume += v;
    }

    // Centre of mass in the object's rotated frame, metres.
    Vector3 com = b->comOverridden_ ? scale(t->lossyScale(), b->comLocal_) : volumeCentre(parts, totalVolume);
    if (!finite(com)) com = {};
    b->comOffset_ = com;

    btCollisionShape* shape = b->emptyShape_.get();
    b->compound_.reset();
    b->plainCollider_ = nullptr;
    btVector3 perKg(PC::EmptyBodyInertiaPerKg, PC::EmptyBodyInertiaPerKg, PC::EmptyBodyInertiaPerKg);
    // A single collider on the body's own object, centred within a micrometre (the limit is
    // squared), is used directly without a compound.
    const bool plain = parts.size() == 1 && parts[0].c->gameObject() == b->gameObject() &&
                       (parts[0].pos - com).sqrMagnitude() < 1e-12f;
    if (plain) {
        b->plainCollider_ = parts[0].c;
        parts[0].c->bodyOffsetPos_ = {};
        parts[0].c->bodyOffsetRot_ = Quaternion::identity();
        shape = parts[0].c->shape_.get();
        shape->calculateLocalInertia(1, perKg);
    } else if (!parts.empty()) {
        // Bullet's bounding tree over the children is requested only for more than eight parts.
        b->compound_ = std::make_unique<btCompoundShape>(parts.size() > 8);
        // Inertia of the parts about the centre of mass, summed as full tensors, then the
        // diagonal is kept (principal axes are assumed to follow the object's axes).
        btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
        // Children are added in colliders_ order, because colliderOf uses Bullet's child index as
        // an index into that list. The shares serve as masses and add up to 1, so the sum is
        // inertia per kilogram.
        for (const BodyPart& p : parts) {
            p.c->bodyOffsetPos_ = p.pos - com;
            p.c->bodyOffsetRot_ = p.rot;
            b->compound_->addChildShape(pose(p.pos - com, p.rot), p.c->shape_.get());
            const float share = p.volume / totalVolume;
            btVector3 local;
            p.c->shape_->calculateLocalInertia(share, local);
            addPartInertia(tensor, local, p.rot, toBt(p.pos - com), share);
        }
        perKg = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
        shape = b->compound_.get();
    }
    b->inertiaPerKg_ = fromBt(perKg);
    if (!finite(b->inertiaPerKg_)) b->inertiaPerKg_ = Vector3::one() * PC::EmptyBodyInertiaPerKg;

    btRigidBody* r = b->body_.get();
    r->setCollisionShape(shape);
    b->updateMassProps();
    b->applyFactors();
    // Bullet places a body by its centre of mass: an unrotated object at x = 5 with com.x = 1 puts
    // the body at x = 6.
    r->setCenterOfMassTransform(pose(objPos + objRot * com, objRot));
    // Placed, not moved: Bullet would read a kinematic body's jump from its old pose as speed.
    r->setInterpolationWorldTransform(r->getWorldTransform());
    r->setGravity(b->useGravity_ ? toBt(gravity_) : btVector3(0, 0, 0));
    b->kinematicMoving_ = false;
    b->depth_ = depthOf(t);
    orderDirty_ = true;
    // Bodies without solid colliders still move but never pair with anything (see the filter).
    world_->addRigidBody(r, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    if (!b->kinematic_) r->activate(true);
    b->inWorld_ = true;
    b->writtenPosition_ = objPos;
    b->writtenRotation_ = objRot;
}

}  // namespace engine
