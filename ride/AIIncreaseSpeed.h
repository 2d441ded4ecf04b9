#pragma once
// AIIncreaseSpeed: the opponent drives at full strength from here on.
#include "track/TrackVolume.h"

class AIIncreaseSpeed : public track::TrackVolume {
public:
    static constexpr float kSpeed = 60;

protected:
    const char* reactsTo() const override { return "AI"; }
    void onEnter(engine::Collider* other) override;
};
