#pragma once
// ControlBike: a slow, heavy stretch: less drive, stronger gravity, the body's drags set here,
// and optionally its rotation locked. NormalBike undoes it.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class ControlBike : public track::TrackVolume {
public:
    // Scene-set.
    float angularDrag = 0;
    float drag = 0;
    bool dontRot = false;
    // Set on contact: the bike body.
    engine::Ref<engine::GameObject> body;

    // The body's axis locks recorded at the last ControlBike contact, for the whole program.
    static unsigned origonal;
    // The ControlBike created last.
    static engine::Ref<ControlBike> instance;

    static constexpr float kSpeed = 40;
    static constexpr float kGravityY = -13;

    void Awake() override { instance = this; }

protected:
    void onEnter(engine::Collider* other) override;
};
