#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeSizing.h"

namespace engine {

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int a) {
    direction_ = shapes::axis(a);
    shapeChanged();
}

void CapsuleCollider::scaled(Vector3 s, float& r, float& cylinder) const {
    const int a = shapes::axis(direction_);
    const float across = std::max(shapes::component(s.y, s.x, s.x, a), shapes::component(s.z, s.z, s.y, a));
    r = shapes::extent(radius_ * across);
    const float full = shapes::extent(height_ * shapes::component(s.x, s.y, s.z, a));
    cylinder = std::max(0.0f, full - 2 * r);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::createShape(Vector3 s, bool) const {
    float r, cyl;
    scaled(s, r, cyl);
    switch (shapes::axis(direction_)) {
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
    scaled(builtScale(), r, cyl);
    return shapes::rayCapsule(o, d, shapes::axis(direction_), r, cyl * 0.5f, maxDistance, hit);
}

float CapsuleCollider::volume(Vector3 s) const {
    float r, cyl;
    scaled(s, r, cyl);
    return shapes::Pi * r * r * cyl + 4.0f / 3.0f * shapes::Pi * r * r * r;
}

}  // namespace engine
