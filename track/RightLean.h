#pragma once
// RightLean: forces a forward lean when the bike passes, and from then on pulls the rider's
// hips forward one more step every physics step the player leans forward.
#include "track/TrackVolume.h"

class RightLean : public track::TrackVolume {
public:
    bool rightLean = false;

    void FixedUpdate() override;

protected:
    void onEnter(engine::Collider* other) override;
};
