#pragma once
// HandleAI: a careful stretch for the opponent: reduced drive, the body's drags set here, and
// optionally its rotation locked. NormalAI ends it.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class HandleAI : public track::TrackVolume {
public:
    // Scene-set.
    float angularDrag = 0;
    float drag = 0;
    bool dontRot = false;
    // Set on contact: the opponent's body and its axis locks before this volume.
    engine::Ref<engine::GameObject> body;
    unsigned origonal = 0;

    // The HandleAI created last.
    static engine::Ref<HandleAI> instance;

    static constexpr float kSpeed = 40;

    void Awake() override { instance = this; }

protected:
    const char* reactsTo() const override { return "AI"; }
    void onEnter(engine::Collider* other) override;
};
