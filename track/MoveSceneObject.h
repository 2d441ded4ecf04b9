#pragma once
// MoveSceneObject: the bike passing switches on a Move animator, which glides its object.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class MoveSceneObject : public track::TrackVolume {
public:
    // Scene-set: an object carrying Move.
    engine::Ref<engine::GameObject> thisObject;

protected:
    void onEnter(engine::Collider* other) override;
};
