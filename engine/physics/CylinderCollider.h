#pragma once
#include "engine/physics/AxialCollider.h"

namespace engine {

// A solid cylinder along a local axis (direction 0 = x, 1 = y, 2 = z); wheels use direction 2.
class CylinderCollider : public AxialCollider {
public:
    CylinderCollider() : AxialCollider(1.0f) {}

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale, bool moving) const override;
    float volume(Vector3 scale) const override;
    shapes::RayOutcome intersectLocal(Vector3 origin, Vector3 dir, float maxDistance,
                                      shapes::LocalHit& hit) const override;

private:
    void scaled(Vector3 scale, float& r, float& halfHeight) const;
};

}  // namespace engine
