#pragma once
// StopBike: stop-and-carry. The bike loses its drive and rides on an animated carrier for two
// seconds, then goes back to where it sat in the scene and drives again. The two seconds are
// counted in physics steps, as the carrier's animation is: the bike leaves the carrier at the
// same step of its ride, and so in the same place, at any frame rate.
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "track/TrackVolume.h"

class StopBike : public track::TrackVolume {
public:
    // Scene-set: the carrier, an object with an Animation (built disabled).
    engine::Ref<engine::GameObject> parentObj;
    // Set on contact: the carried bike root and the parent it had (none: the scene top).
    engine::Ref<engine::GameObject> childObj;
    engine::Ref<engine::Transform> tempObj;

    static engine::Ref<StopBike> instance;

    static constexpr float kCarrySeconds = 2;
    static constexpr float kSpeedAfter = 60;

    void Awake() override { instance = this; }
    void FixedUpdate() override;
    // Lets the carried bike go: the carrier's guard goes, the drive comes back, the bike returns
    // to its former parent.
    void RevertParent();
    bool carrying() const { return carrying_; }

protected:
    void onEnter(engine::Collider* other) override;

private:
    bool carrying_ = false;
    double releaseAt_ = 0;  // game time of the physics step that lets the bike go
};
