/*
 * Gives Bullet, the ray casts and the mass sharing the same capsule for a given scale. scaled()
 * turns that scale into a radius and a cylinder length without caps, and the other methods start
 * from it.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeSizing.h"

namespace engine {

void CapsuleCollider::scaled(Vector3 s, float& r, float& cylinder) const {
    float full;
    scaledRadiusAndHeight(s, r, full);
    // A full length of 2 and radius 0.5 leave 1; a full length of 0.8 would leave -0.2, which is
    // held at 0.
    cylinder = std::max(0.0f, full - 2 * r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(Vector3 s, bool) const {
    float r, cyl;
    scaled(s, r, cyl);
    switch (shapes::axis(direction())) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cyl);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cyl);
        default:
            return std::make_unique<btCapsuleShape>(r, cyl);
    }
}

shapes::RayOutcome CapsuleCollider::intersectLocal(Vector3 o, Vector3 d, float maxDistance,
                                                   shapes::LocalHit& hit) const {
    float r, cyl;
    // The built scale keeps rays on the size Bullet's shape has.
    scaled(builtScale(), r, cyl);
    return shapes::rayCapsule(o, d, shapes::axis(direction()), r, cyl * 0.5f, maxDistance, hit);
}

float CapsuleCollider::volume(Vector3 s) const {
    float r, cyl;
    scaled(s, r, cyl);
    return shapes::Pi * r * r * cyl + 4.0f / 3.0f * shapes::Pi * r * r * r;
}

}  // namespace engine
