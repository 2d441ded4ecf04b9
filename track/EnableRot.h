#pragma once
// EnableRot: gives the bike body back the axis locks the last-created FreezeRot recorded, and
// clears its drag.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class EnableRot : public track::TrackVolume {
public:
    // Set on contact: the bike body.
    engine::Ref<engine::GameObject> body;

protected:
    void onEnter(engine::Collider* other) override;
};
