#pragma once
// DecreaseSpeed: back to the normal drive strength, under a heavier gravity.
#include "track/TrackVolume.h"

class DecreaseSpeed : public track::TrackVolume {
public:
    static constexpr float kSpeed = 60;
    static constexpr float kGravityY = -12;

protected:
    void onEnter(engine::Collider* other) override;
};
