#pragma once
// Helpers the PhysicsWorld files share (not for use outside engine/physics).
#include <memory>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

struct btOverlapFilterCallback;

namespace engine::worldparts {

inline int depthOf(const Transform* t) {
    int d = 0;
    for (const Transform* p = t->parent(); p; p = p->parent()) ++d;
    return d;
}

// World pose of a collider's shape: its transform moved by the scaled centre.
inline void shapePose(const Collider* c, Vector3& pos, Quaternion& rot) {
    const Transform* t = c->transform();
    rot = t->rotation();
    pos = t->position() + rot * scale(t->lossyScale(), c->center());
}

inline unsigned layerBit(int layer) { return 1u << (layer & 31); }

// The colliders an object stands for: one for a collider's own object, all solid ones of a body.
template <class Fn>
bool anyCollider(const btCollisionObject* o, Fn&& fn) {
    if (!o) return false;
    if (o->getUserIndex() == bullet::OwnObject) return fn(static_cast<const Collider*>(o->getUserPointer()));
    if (o->getUserIndex() == bullet::BodyObject) {
        // Rigidbody's list is private; reached through PhysicsWorld::colliderOf by index.
        for (int i = 0;; ++i) {
            const Collider* c = PhysicsWorld::colliderOf(o, i);
            if (!c) return false;
            if (fn(c)) return true;
        }
    }
    return false;
}

// Every collider an object stands for (see anyCollider), without stopping early.
template <class Fn>
void eachCollider(const btCollisionObject* o, Fn&& fn) {
    anyCollider(o, [&](const Collider* c) {
        fn(c);
        return false;
    });
}

// The broadphase pair filter: a pair is made only when the two objects may interact.
std::unique_ptr<btOverlapFilterCallback> makePairFilter(const PhysicsWorld* world);

}  // namespace engine::worldparts
