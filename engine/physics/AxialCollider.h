#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// The round colliders laid along a local axis: CapsuleCollider and CylinderCollider. A
// radius, a height (the full length) and the axis (direction 0 = x, 1 = y, 2 = z); the two
// differ only in their ends, so the shape, volume and ray test live here once.
class AxialCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);

protected:
    enum class Ends { Round, Flat };  // a capsule's caps, a cylinder's faces
    AxialCollider(Ends ends, float height) : ends_(ends), height_(height) {}

    std::unique_ptr<btCollisionShape> createShape(Vector3 scale, bool moving) const override;
    float volume(Vector3 scale) const override;
    bool exactRaycasts() const override { return true; }
    shapes::RayOutcome intersectLocal(Vector3 origin, Vector3 dir, float maxDistance,
                                      shapes::LocalHit& hit) const override;

private:
    // The radius scaled by the larger scale across the axis and half the straight part
    // between the ends (for a capsule: the height less both caps), metres.
    void scaled(Vector3 scale, float& r, float& halfStraight) const;

    Ends ends_;
    float radius_ = 0.5f;
    float height_;
    int direction_ = 1;
};

}  // namespace engine
