#pragma once
// NormalAI: the end of a HandleAI stretch: the body's drags set here and, when the last-created
// HandleAI locked the rotation, the locks it recorded given back. The drive stays at 40.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class NormalAI : public track::TrackVolume {
public:
    // Scene-set.
    float angularDrag = 0;
    float drag = 0;
    // Set on contact: the opponent's body.
    engine::Ref<engine::GameObject> body;

    static constexpr float kSpeed = 40;  // the opponent's reduced drive, not its full 60

protected:
    const char* reactsTo() const override { return "AI"; }
    void onEnter(engine::Collider* other) override;
};
