#pragma once
// NormalBike: the end of a ControlBike stretch: normal drive and gravity, the body's drags set
// here, and the axis locks ControlBike recorded given back when it had locked the rotation.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class NormalBike : public track::TrackVolume {
public:
    // Scene-set.
    float angularDrag = 0;
    float drag = 0;
    // Set on contact: the bike body.
    engine::Ref<engine::GameObject> body;

    static constexpr float kSpeed = 60;
    static constexpr float kGravityY = -12;

protected:
    void onEnter(engine::Collider* other) override;
};
