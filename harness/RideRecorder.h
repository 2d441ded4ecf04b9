#pragma once
// RideRecorder: records the controls the player's bike acts on, once per frame after every
// update, so a headless ride (whose frame is one fixed step) can be saved as a replay.
#include "engine/core/Component.h"
#include "harness/ReplayFile.h"

namespace harness {

class RideRecorder : public engine::Component {
public:
    static engine::Ref<RideRecorder> instance;
    Replay recording;

    void Awake() override { instance = this; }
    void LateUpdate() override;
};

}  // namespace harness
