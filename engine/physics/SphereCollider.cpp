/*
 * Sizes a Bullet sphere, its ray test and its volume through one helper, so all three apply the
 * same scaling rule and size guard.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeSizing.h"

namespace engine {

void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

namespace {
// Radius 0.5 at scale (1, 3, 2) gives 1.5; extent then replaces non-finite results and raises tiny
// ones to the minimum.
float scaledRadius(float r, Vector3 s) { return shapes::extent(r * std::max({s.x, s.y, s.z})); }
}  // namespace

std::unique_ptr<btCollisionShape> SphereCollider::createShape(Vector3 s, bool) const {
    return std::make_unique<btSphereShape>(scaledRadius(radius_, s));
}

shapes::RayOutcome SphereCollider::intersectLocal(Vector3 o, Vector3 d, float maxDistance,
                                                  shapes::LocalHit& hit) const {
    return shapes::raySphere(o, d, scaledRadius(radius_, builtScale()), maxDistance, hit);
}

float SphereCollider::volume(Vector3 s) const {
    const float r = scaledRadius(radius_, s);
    return 4.0f / 3.0f * shapes::Pi * r * r * r;
}

}  // namespace engine
