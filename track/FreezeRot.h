#pragma once
// FreezeRot: locks the bike body's rotation and slows it with drag until an EnableRot.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class FreezeRot : public track::TrackVolume {
public:
    // Set on contact: the bike body and its axis locks before this volume locked it.
    engine::Ref<engine::GameObject> body;
    unsigned origonal = 0;

    // The FreezeRot created last; EnableRot gives back its recorded locks.
    static engine::Ref<FreezeRot> instance;

    static constexpr float kDrag = 5;

    void Awake() override { instance = this; }

protected:
    void onEnter(engine::Collider* other) override;
};
