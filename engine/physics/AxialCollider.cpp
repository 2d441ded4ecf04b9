#include "engine/physics/AxialCollider.h"

#include <algorithm>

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

void AxialCollider::scaledRadiusAndHeight(Vector3 s, float& r, float& height) const {
    const int a = shapes::axis(direction_);
    const float across = std::max(shapes::component(s.y, s.x, s.x, a), shapes::component(s.z, s.z, s.y, a));
    r = shapes::extent(radius_ * across);
    height = shapes::extent(height_ * shapes::component(s.x, s.y, s.z, a));
}

}  // namespace engine
