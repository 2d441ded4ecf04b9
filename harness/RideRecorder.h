#pragma once
// RideRecorder: records the controls the player's bike is given at every fixed step, from the
// first step of the ride, so any ride (headless or in a window at any frame rate) can be saved
// as a replay and played back step for step.
#include "engine/core/Component.h"
#include "harness/ReplayFile.h"

namespace harness {

class RideRecorder : public engine::Component {
public:
    static engine::Ref<RideRecorder> instance;
    Replay recording;

    void Awake() override { instance = this; }
    void FixedUpdate() override;
};

}  // namespace harness
