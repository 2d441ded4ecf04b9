#pragma once
// PlayerTrigger: the bike passing drops a waiting object and shoves it along the track.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class PlayerTrigger : public track::TrackVolume {
public:
    // Scene-set: an object with a rigid body, held without gravity until the bike passes.
    engine::Ref<engine::GameObject> thisObj;

    static constexpr float kPushImpulse = 50;  // N·s along +x

protected:
    void onEnter(engine::Collider* other) override;
};
