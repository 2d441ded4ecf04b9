#pragma once
// BlobShadow: a soft dark disc on the ground below an object (a bike, a wheel, a rider),
// the cheap shadow that reads well on a phone. Each frame it looks straight down for the
// ground and lies flat on it, fading as the object rises. The ground is found by a physics
// ray cast when the scene has a physics world, else on a flat plane at
// fallbackGroundHeight (scenes without colliders: previews, tests).
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class BlobShadow : public Component {
public:
    float radius() const { return radius_; }
    void setRadius(float metres) { radius_ = metres; }
    float opacity() const { return opacity_; }
    void setOpacity(float o) { opacity_ = o; }
    // No shadow when the ground is further below than this.
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float metres) { maxDistance_ = metres; }
    // Physics layers the downward ray may hit (the object's own layers belong outside it).
    unsigned layerMask() const { return layerMask_; }
    void setLayerMask(unsigned mask) { layerMask_ = mask; }
    // Height of the flat ground used when the scene has no physics world.
    float fallbackGroundHeight() const { return fallbackGroundHeight_; }
    void setFallbackGroundHeight(float y) { fallbackGroundHeight_ = y; }

    // Where the shadow lies this frame (updated after the frame's updates).
    bool visible() const { return visible_; }
    Vector3 groundPoint() const { return groundPoint_; }
    Vector3 groundNormal() const { return groundNormal_; }
    // The disc's darkness now: opacity, fading to 0 as the height nears maxDistance.
    float currentOpacity() const { return currentOpacity_; }
    // Finds the ground below now (the renderer calls it every frame).
    void place();

    void OnEnable() override;
    void OnDisable() override;

private:
    float radius_ = 0.8f;
    float opacity_ = 0.45f;
    float maxDistance_ = 8;
    unsigned layerMask_ = ~0u;
    float fallbackGroundHeight_ = 0;
    bool visible_ = false;
    Vector3 groundPoint_;
    Vector3 groundNormal_{0, 1, 0};
    float currentOpacity_ = 0;
};

}  // namespace engine
