#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// An oriented box centred on center().
class BoxCollider : public Collider {
public:
    // Edge lengths in the object's local axes, metres (scaled with the object).
    Vector3 size() const { return size_; }
    void setSize(Vector3 s);

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale, bool moving) const override;
    float volume(Vector3 scale) const override;
    bool exactRaycasts() const override { return true; }
    shapes::RayOutcome intersectLocal(Vector3 origin, Vector3 dir, float maxDistance,
                                      shapes::LocalHit& hit) const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
