#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// The shared part of the round colliders laid along a local axis (CapsuleCollider,
// CylinderCollider): a radius, a length and the axis (direction 0 = x, 1 = y, 2 = z).
class AxialCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    explicit AxialCollider(float height) : height_(height) {}
    bool exactRaycasts() const override { return true; }
    // The radius scaled by the larger scale across the axis, and the height by the scale
    // along it, both in metres and kept above the smallest extent Bullet handles.
    void scaledRadiusAndHeight(Vector3 scale, float& radius, float& height) const;

private:
    float radius_ = 0.5f;
    float height_;
    int direction_ = 1;
};

}  // namespace engine
