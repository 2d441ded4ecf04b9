/*
 * Sizes capsules and cylinders for the Bullet shape, the ray test and the volume. All three get
 * their dimensions from scaled(), so they agree for the same scale, and each setter calls
 * shapeChanged() after storing its value.
 */
#include "engine/physics/AxialCollider.h"

#include <algorithm>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeSizing.h"

namespace engine {

void AxialCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void AxialCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}

void AxialCollider::setDirection(int a) {
    direction_ = shapes::axis(a);
    shapeChanged();
}

// With radius 0.5, height 2, direction 1 and scale (1, 2, 3), and extent() leaving the values as
// they are, across is 3, r is 1.5 and full is 4. Round ends then give a halfStraight of 0.5, flat
// ends 2.
void AxialCollider::scaled(Vector3 s, float& r, float& halfStraight) const {
    const int a = shapes::axis(direction_);
    const float across = std::max(shapes::component(s.y, s.x, s.x, a), shapes::component(s.z, s.z, s.y, a));
    r = shapes::extent(radius_ * across);
    const float full = shapes::extent(height_ * shapes::component(s.x, s.y, s.z, a));
    // A capsule shorter than its two caps is a sphere.
    halfStraight = ends_ == Ends::Round ? std::max(0.0f, full - 2 * r) * 0.5f : full * 0.5f;
}

std::unique_ptr<btCollisionShape> AxialCollider::createShape(Vector3 s, bool) const {
    float r, half;
    scaled(s, r, half);
    const int axis = shapes::axis(direction_);
    if (ends_ == Ends::Round) {
        // Bullet measures a capsule between the centres of its caps, so it gets the straight part
        // and not the full height.
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, 2 * half);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, 2 * half);
        return std::make_unique<btCapsuleShape>(r, 2 * half);
    }
    // Bullet's cylinders take half extents: half along the axis and r in the other two directions.
    std::unique_ptr<btCylinderShape> shape;
    if (axis == 0) {
        shape = std::make_unique<btCylinderShapeX>(btVector3(half, r, r));
    } else if (axis == 2) {
        shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, half));
    } else {
        shape = std::make_unique<btCylinderShape>(btVector3(r, half, r));
    }
    shape->setMargin(shapes::marginFor(std::min(r, half)));
    return shape;
}

shapes::RayOutcome AxialCollider::intersectLocal(Vector3 o, Vector3 d, float maxDistance, shapes::LocalHit& hit) const {
    float r, half;
    scaled(builtScale(), r, half);
    const int axis = shapes::axis(direction_);
    return ends_ == Ends::Round ? shapes::rayCapsule(o, d, axis, r, half, maxDistance, hit)
                                : shapes::rayCylinder(o, d, axis, r, half, maxDistance, hit);
}

float AxialCollider::volume(Vector3 s) const {
    float r, half;
    scaled(s, r, half);
    const float straight = shapes::Pi * r * r * 2 * half;
    // The two caps together make one full sphere.
    return ends_ == Ends::Round ? straight + 4.0f / 3.0f * shapes::Pi * r * r * r : straight;
}

}  // namespace engine
