/*
 * Ties a collider's life to the physics world and works out where its shape is. Enabling hands it
 * to the world, which keeps the shape, binding and body recorded here. Setters that alter the
 * shape, its place or its trigger role store the value first and then tell the world, if the
 * collider is in one; friction and bounciness are just stored. Pose queries go by the binding,
 * since the collider's own object, its body or the Transform may hold the placement.
 */
#include "engine/physics/Collider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace bullet;

namespace {
std::uint64_t nextColliderOrder = 0;
}

Collider::Collider()
    : friction_(PhysicsConstants::DefaultFriction), bounciness_(PhysicsConstants::DefaultBounciness) {
    creationOrder_ = nextColliderOrder++;
}

Collider::~Collider() {
    detachFromWorld();
    // The ignore list may name this collider even if it never joined the world.
    if (Engine::exists())
        if (auto* w = Engine::current().findSubsystem<PhysicsWorld>()) w->forgetCollider(this);
}

void Collider::detachFromWorld() {
    if (world_) world_->removeCollider(this);
}

void Collider::OnEnable() { PhysicsWorld::current().addCollider(this); }

void Collider::OnDisable() { detachFromWorld(); }

void Collider::OnDestroy() {
    if (auto* w = Engine::current().findSubsystem<PhysicsWorld>()) w->forgetCollider(this);
}

void Collider::setIsTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    if (world_) world_->colliderChanged(this);
}

void Collider::setFriction(float mu) {
    if (finite(mu)) friction_ = std::max(0.0f, mu);
}

void Collider::setBounciness(float e) {
    if (finite(e)) bounciness_ = std::clamp(e, 0.0f, 1.0f);
}

void Collider::setCenter(Vector3 local) {
    if (!finite(local)) return;
    center_ = local;
    if (world_) world_->colliderChanged(this);
}

void Collider::shapeChanged() {
    // Set outside the world too, where there is nobody to tell about the new size.
    shapeDirty_ = true;
    if (world_) world_->colliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once bound, the world's choice is the answer. A collider that is outside, pending or unbound
    // searches from its own object upwards, so the nearest enabled body wins.
    if (world_ && !pending_ && binding_ != Binding::None) return body_;
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* r = dynamic_cast<Rigidbody*>(c.get()); r && r->isActiveAndEnabled()) return r;
    return nullptr;
}

void Collider::shapeWorldPose(Vector3& pos, Quaternion& rot) const {
    btTransform where;
    if (binding_ == Binding::Static || binding_ == Binding::Trigger) {
        where = object_->getWorldTransform();
    } else if (binding_ == Binding::BodyShape && body_) {
        where = body_->bulletBody()->getWorldTransform() * pose(bodyOffsetPos_, bodyOffsetRot_);
    } else {
        // Without a binding the centre is scaled, then turned, then moved: scale 2 and centre (0,
        // 1, 0) on an unrotated object at the origin give (0, 2, 0).
        const Transform* t = transform();
        where = pose(t->position() + t->rotation() * scale(t->lossyScale(), center_), t->rotation());
    }
    pos = fromBt(where.getOrigin());
    rot = fromBt(where.getRotation()).normalized();
}

bool Collider::containsPoint(Vector3 worldPoint) const {
    if (!shape_ || !shape_->isConvex() || !finite(worldPoint)) return false;
    Vector3 pos;
    Quaternion rot;
    shapeWorldPose(pos, rot);
    const btTransform where = pose(pos, rot);
    // Distance from the point to the shape's core, less the margin the core is rounded by.
    const auto* convex = static_cast<const btConvexShape*>(shape_.get());
    btGjkEpaSolver2::sResults results;
    // Negative means inside, so a point exactly on the surface does not count.
    return btGjkEpaSolver2::SignedDistance(toBt(worldPoint), convex->getMargin(), convex, where, results) < 0;
}

}  // namespace engine
