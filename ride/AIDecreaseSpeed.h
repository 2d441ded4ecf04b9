#pragma once
// AIDecreaseSpeed: the opponent drives at reduced strength from here on.
#include "track/TrackVolume.h"

class AIDecreaseSpeed : public track::TrackVolume {
public:
    static constexpr float kSpeed = 40;

protected:
    const char* reactsTo() const override { return "AI"; }
    void onEnter(engine::Collider* other) override;
};
