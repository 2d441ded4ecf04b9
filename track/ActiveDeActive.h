#pragma once
// ActiveDeActive: half a second after the bike passes, shows one object and hides another.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class ActiveDeActive : public track::TrackVolume {
public:
    // Scene-set.
    engine::Ref<engine::GameObject> active, deActive;

    static constexpr float kDelay = 0.5f;

    void ActiveDeActiveP();

protected:
    void onEnter(engine::Collider* other) override;
};
