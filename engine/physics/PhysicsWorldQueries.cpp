/*
 * Casts rays into the Bullet world and reports the nearest collider hit. Bullet walks the
 * candidates, and RayQuery answers in one of two ways: colliders with an exact test are
 * intersected while their object is still a candidate, the others through the hits Bullet reports.
 * Each way keeps its own nearest hit, and raycastAsStepped compares the two once the walk is over.
 * raycast flushes the world first; raycastAsStepped takes it as it stands.
 */
#include "engine/physics/PhysicsWorld.h"
// Queries: ray casts (exact for primitives, Bullet's own for meshes) and the counts of what is in the world.

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsConstants.h"
#include "engine/physics/PhysicsWorldShared.h"
#include "engine/physics/Rigidbody.h"

namespace engine {


using namespace bullet;
using namespace worldparts;
namespace PC = PhysicsConstants;

// ---------------------------------------------------------------- queries

// Candidates come from Bullet's broadphase; primitives are tested exactly here, meshes and
// hulls by Bullet's own ray test (with its GJK caster, the more precise of its two).
struct PhysicsWorld::RayQuery : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& from, const btVector3& to, Vector3 o, Vector3 d, float r, unsigned m, bool t)
        : ClosestRayResultCallback(from, to), origin(o), dir(d), reach(r), mask(m), triggers(t) {
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool accepts(const Collider* c) const {
        // Masking the layer with 31 keeps the shift in range; layer 3 gives bit value 8, so a mask
        // of 8 lets it through.
        return c && (mask & (1u << (c->gameObject()->layer() & 31))) && (triggers || !c->isTrigger());
    }
    // Returns true only if some accepted collider of the object needs Bullet's test. A body with a
    // box and a mesh has the box tested here and still returns true for the mesh, which is why
    // addSingleResult turns away colliders with an exact test. The method is const, hence the
    // mutable results.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        bool bulletNeeded = false;
        eachCollider(static_cast<const btCollisionObject*>(proxy->m_clientObject), [&](const Collider* c) {
            if (!accepts(c)) return;
            if (!c->exactRaycasts()) {
                bulletNeeded = true;
                return;
            }
            Vector3 pos;
            Quaternion rot;
            c->shapeWorldPose(pos, rot);
            // Rotation and translation only, without scale, so the local ray keeps its length and
            // local.distance can be compared between colliders.
            const Quaternion inv = rot.inverse();
            shapes::LocalHit local;
            // A ray cast from inside a collider looks past it.
            if (c->intersectLocal(inv * (origin - pos), inv * dir, reach, local) != shapes::RayOutcome::Hit) return;
            if (local.distance >= exactDistance) return;
            exactDistance = local.distance;
            exactNormal = rot * local.normal;
            exactHit = const_cast<Collider*>(c);
        });
        return bulletNeeded;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = PhysicsWorld::colliderOf(r.m_collisionObject, child);
        // Returning the unchanged fraction leaves the ray as long as it was, so a refused collider
        // hides nothing behind it.
        if (!accepts(c) || c->exactRaycasts() || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        if (c->containsPoint(origin)) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    Vector3 origin, dir;
    float reach;
    unsigned mask;
    bool triggers;
    Collider* hit = nullptr;  // from Bullet's test
    mutable Collider* exactHit = nullptr;
    mutable float exactDistance = std::numeric_limits<float>::infinity();
    mutable Vector3 exactNormal{};
};

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           unsigned layerMask, QueryTriggerInteraction triggers) {
    flush();
    return raycastAsStepped(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool PhysicsWorld::raycastAsStepped(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                                    unsigned layerMask, QueryTriggerInteraction triggers) {
    if (!finite(origin) || !finite(direction) || std::isnan(maxDistance) || !(maxDistance > 0)) return false;
    const float len = direction.magnitude();
    if (!(len > 1e-12f)) return false;
    // Unit length keeps distances in world units: direction (0, 0, 2) with maxDistance 5 reaches
    // 5, not 10.
    const Vector3 dir = direction / len;
    const float reach = std::min(maxDistance, PC::MaxRayDistance);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * reach);
    RayQuery q(from, to, origin, dir, reach, layerMask, triggers == QueryTriggerInteraction::Collide);
    world_->rayTest(from, to, q);
    Collider* c = nullptr;
    float distance = 0;
    Vector3 normal{};
    if (q.hit && q.hasHit()) {
        c = q.hit;
        // The fraction is of the capped reach: 0.25 of 40 is 10.
        distance = q.m_closestHitFraction * reach;
        normal = fromBt(q.m_hitNormalWorld).normalized();
    }
    // At equal distances Bullet's hit stays.
    if (q.exactHit && (!c || q.exactDistance < distance)) {
        c = q.exactHit;
        distance = q.exactDistance;
        normal = q.exactNormal.normalized();
    }
    if (!c) return false;
    hit.collider = c;
    hit.rigidbody = c->body_;
    hit.transform = c->transform();
    hit.distance = distance;
    hit.point = origin + dir * distance;
    hit.normal = normal;
    return true;
}

}  // namespace engine
