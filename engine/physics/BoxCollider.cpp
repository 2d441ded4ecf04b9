/*
 * Sizes a box for the Bullet shape, the ray test and the volume. Each of them passes the full
 * scaled edges through shapes::extent(), and halves come after that, so all three agree on the
 * dimensions for the same scale.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeSizing.h"

namespace engine {

void BoxCollider::setSize(Vector3 s) {
    size_ = s;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape(Vector3 s, bool) const {
    const btVector3 half(shapes::extent(size_.x * s.x) * 0.5f, shapes::extent(size_.y * s.y) * 0.5f,
                         shapes::extent(size_.z * s.z) * 0.5f);
    auto box = std::make_unique<btBoxShape>(half);
    // The margin follows the thinnest direction: half edges of 1, 0.1 and 2 pass 0.1 to
    // marginFor().
    box->setMargin(shapes::marginFor(half[half.minAxis()]));
    return box;
}

shapes::RayOutcome BoxCollider::intersectLocal(Vector3 o, Vector3 d, float maxDistance, shapes::LocalHit& hit) const {
    const Vector3 s = builtScale();
    const Vector3 half{shapes::extent(size_.x * s.x) * 0.5f, shapes::extent(size_.y * s.y) * 0.5f,
                       shapes::extent(size_.z * s.z) * 0.5f};
    return shapes::rayBox(o, d, half, maxDistance, hit);
}

float BoxCollider::volume(Vector3 s) const {
    return shapes::extent(size_.x * s.x) * shapes::extent(size_.y * s.y) * shapes::extent(size_.z * s.z);
}

}  // namespace engine
