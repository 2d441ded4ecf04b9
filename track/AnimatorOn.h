#pragma once
// AnimatorOn: the bike passing starts a piece of scenery's animation.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class AnimatorOn : public track::TrackVolume {
public:
    // Scene-set: an object with an Animation.
    engine::Ref<engine::GameObject> animateObj;

protected:
    void onEnter(engine::Collider* other) override;
};
