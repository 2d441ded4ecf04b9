#pragma once
// LeftLean: forces a backward lean when the bike passes, and from then on pulls the rider's
// hips back one more step every physics step the player leans back (on top of the bike's own step).
#include "track/TrackVolume.h"

class LeftLean : public track::TrackVolume {
public:
    bool leftLean = false;

    void FixedUpdate() override;

protected:
    void onEnter(engine::Collider* other) override;
};
