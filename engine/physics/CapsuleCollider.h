#pragma once
#include "engine/physics/AxialCollider.h"

namespace engine {

// A capsule along a local axis (direction 0 = x, 1 = y, 2 = z). height() is the full length
// including both caps; a height below 2·radius gives a sphere.
class CapsuleCollider : public AxialCollider {
public:
    CapsuleCollider() : AxialCollider(2.0f) {}

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale, bool moving) const override;
    float volume(Vector3 scale) const override;
    shapes::RayOutcome intersectLocal(Vector3 origin, Vector3 dir, float maxDistance,
                                      shapes::LocalHit& hit) const override;

private:
    // The scaled radius and the length of the straight part between the caps.
    void scaled(Vector3 scale, float& r, float& cylinder) const;
};

}  // namespace engine
