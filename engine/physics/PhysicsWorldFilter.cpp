/*
 * Decides whether two colliders may touch and makes Bullet ask again when the rules change.
 * collidersInteract holds the rules; the broadphase filter applies them to whole objects through
 * objectsInteract, and shapesInteract applies them to single shapes. Bullet keeps the pairs it has
 * accepted, so a change to the layer matrix or the ignore list must be followed by refreshFilter
 * for the colliders concerned. colliderOf maps Bullet objects back to colliders for contacts and
 * rays.
 */
#include "engine/physics/PhysicsWorld.h"
// Which colliders may touch: the layer matrix, ignored pairs, body kinds, and the broadphase filter.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Layers.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldShared.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace bullet;
using namespace worldparts;

namespace {

// Broadphase pair filter: a pair is created only when the two objects may interact.
struct PairFilter : btOverlapFilterCallback {
    explicit PairFilter(const PhysicsWorld* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world->objectsInteract(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                      static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
    const PhysicsWorld* world;
};

}  // namespace

std::unique_ptr<btOverlapFilterCallback> worldparts::makePairFilter(const PhysicsWorld* world) {
    return std::make_unique<PairFilter>(world);
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) {
        Debug::logWarning("ignoreLayerCollision: layer out of range (" + std::to_string(a) + ", " +
                          std::to_string(b) + ")");
        return;
    }
    if (getIgnoreLayerCollision(a, b) == ignore) return;
    if (ignore) {
        // Both rows are kept in step, so a test needs to read only one. Ignoring 3 and 5 sets bit
        // 5 in row 3 and bit 3 in row 5.
        layerIgnore_[a] |= layerBit(b);
        layerIgnore_[b] |= layerBit(a);
    } else {
        layerIgnore_[a] &= ~layerBit(b);
        layerIgnore_[b] &= ~layerBit(a);
    }
    // Unbound colliders are left out: they meet the new rule when they are bound.
    for (Collider* c : colliders_)
        if (c->binding_ != Collider::Binding::None && (c->layer_ == a || c->layer_ == b)) refreshFilter(c);
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return false;
    return (layerIgnore_[a] & layerBit(b)) != 0;
}

namespace {
std::pair<const Collider*, const Collider*> orderedPair(const Collider* a, const Collider* b) {
    // Gives (a, b) and (b, a) the same key, so a pair is stored once.
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}
}  // namespace

void PhysicsWorld::ignoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    const auto key = orderedPair(a, b);
    // The position found serves both as the presence test and as the insertion point that keeps
    // the list sorted for binary_search.
    auto it = std::lower_bound(ignoredPairs_.begin(), ignoredPairs_.end(), key);
    const bool present = it != ignoredPairs_.end() && *it == key;
    if (present == ignore) return;
    if (ignore) {
        ignoredPairs_.insert(it, key);
    } else {
        ignoredPairs_.erase(it);
    }
    refreshFilter(a);
    refreshFilter(b);
}

bool PhysicsWorld::getIgnoreCollision(const Collider* a, const Collider* b) const {
    if (!a || !b) return false;
    return std::binary_search(ignoredPairs_.begin(), ignoredPairs_.end(), orderedPair(a, b));
}

void PhysicsWorld::forgetCollider(Collider* c) {
    // The list holds bare addresses. An entry left behind after the collider is destroyed could
    // apply to a new collider at the same address.
    ignoredPairs_.erase(std::remove_if(ignoredPairs_.begin(), ignoredPairs_.end(),
                                       [c](const auto& p) { return p.first == c || p.second == c; }),
                        ignoredPairs_.end());
}

// ---------------------------------------------------------------- filtering

bool PhysicsWorld::collidersInteract(const Collider* a, const Collider* b) const {
    if (!a || !b || a == b) return false;
    const Rigidbody* ra = a->body_;
    const Rigidbody* rb = b->body_;
    // Parts of one body, and triggers riding on it, never meet each other.
    if (ra && ra == rb) return false;
    if (!ra && !rb) return false;  // static scenery never meets static scenery
    const bool aDynamic = ra && !ra->kinematic_;
    const bool bDynamic = rb && !rb->kinematic_;
    // Kinematic and static solids push nothing and report nothing to each other.
    if (!a->trigger_ && !b->trigger_ && !aDynamic && !bDynamic) return false;
    if (layerIgnore_[a->layer_ & 31] & layerBit(b->layer_)) return false;
    if (!ignoredPairs_.empty() && getIgnoreCollision(a, b)) return false;
    return true;
}


bool PhysicsWorld::objectsInteract(const btCollisionObject* a, const btCollisionObject* b) const {
    // One allowed collider pair is enough to keep the whole object pair. A body with one ignored
    // part still collides through its others, and the ignored part is left to shapesInteract.
    return anyCollider(a, [&](const Collider* ca) {
        return anyCollider(b, [&](const Collider* cb) { return collidersInteract(ca, cb); });
    });
}

Collider* PhysicsWorld::colliderOf(const btCollisionObject* o, int childIndex) {
    if (!o) return nullptr;
    // The user index says what the user pointer holds, so it must be checked before either cast.
    if (o->getUserIndex() == OwnObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != BodyObject) return nullptr;
    auto* b = static_cast<Rigidbody*>(o->getUserPointer());
    // A plain body has no children, so both -1 and 0 mean its only collider.
    if (b->plainCollider_) return childIndex <= 0 ? b->plainCollider_ : nullptr;
    // Valid because rebuildBody adds the compound's children in colliders_ order.
    if (childIndex >= 0 && childIndex < static_cast<int>(b->colliders_.size())) return b->colliders_[childIndex];
    return nullptr;
}

bool PhysicsWorld::shapesInteract(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    // A shape without a collider, such as a mesh triangle, is let through here.
    if (!ca || !cb || !ca->world_) return true;
    return ca->world_->collidersInteract(ca, cb);
}

void PhysicsWorld::refreshFilter(Collider* c) {
    if (c->binding_ == Collider::Binding::Static || c->binding_ == Collider::Binding::Trigger) {
        // A static or trigger collider has its own object; a solid part has to refresh its whole
        // body, and only while that body is in the world.
        refreshObject(c->object_.get());
    } else if (c->binding_ == Collider::Binding::BodyShape && c->body_ && c->body_->inWorld_) {
        refreshObject(c->body_->body_.get());
    }
}

void PhysicsWorld::refreshObject(btCollisionObject* o) {
    // A new proxy re-runs the pair filter against everything it overlaps.
    if (o && o->getBroadphaseHandle()) world_->refreshBroadphaseProxy(o);
}

}  // namespace engine
