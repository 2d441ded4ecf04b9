#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z). height() is the full length
// including both caps; a height below 2·radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale, bool moving) const override;
    float volume(Vector3 scale) const override;
    bool exactRaycasts() const override { return true; }
    shapes::RayOutcome intersectLocal(Vector3 origin, Vector3 dir, float maxDistance,
                                      shapes::LocalHit& hit) const override;

private:
    void scaled(Vector3 scale, float& r, float& cylinder) const;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
