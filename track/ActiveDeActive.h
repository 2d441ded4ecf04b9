#pragma once
// ActiveDeActive: half a second after the bike passes, shows one object and hides another.
// The half second is counted in physics steps, so a door opens at the same step of a ride at
// any frame rate.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class ActiveDeActive : public track::TrackVolume {
public:
    // Scene-set.
    engine::Ref<engine::GameObject> active, deActive;

    static constexpr float kDelay = 0.5f;

    void ActiveDeActiveP();
    // True between a pass and the swap.
    bool switching() const { return switching_; }

    void FixedUpdate() override;

protected:
    void onEnter(engine::Collider* other) override;

private:
    bool switching_ = false;
    double switchAt_ = 0;  // game time of the physics step that swaps
};
