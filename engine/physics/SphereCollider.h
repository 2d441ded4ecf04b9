/*
 * A sphere collider that stores its unscaled radius and overrides the Collider hooks for shape,
 * volume and ray test.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    // Metres, scaled by the largest axis of the object's scale.
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale, bool moving) const override;
    float volume(Vector3 scale) const override;
    bool exactRaycasts() const override { return true; }
    shapes::RayOutcome intersectLocal(Vector3 origin, Vector3 dir, float maxDistance,
                                      shapes::LocalHit& hit) const override;

private:
    // Kept exactly as given to setRadius; scaling and the size guard are applied at each use.
    float radius_ = 0.5f;
};

}  // namespace engine
