#pragma once
// IncreaseSpeed: the bike drives harder from here on, under a lighter gravity.
#include "track/TrackVolume.h"

class IncreaseSpeed : public track::TrackVolume {
public:
    static constexpr float kSpeed = 90;
    static constexpr float kGravityY = -9.18f;  // a touch lighter than the default 9.81

protected:
    void onEnter(engine::Collider* other) override;
};
