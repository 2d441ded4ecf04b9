#pragma once
// StopAI: the opponent's finish. Stops the opponent and decides the race: if the player has not
// crossed the line yet, the opponent has won and the lose sequence runs.
#include "engine/core/Ref.h"
#include "track/TrackVolume.h"

class StopAI : public track::TrackVolume {
public:
    // True when the opponent arrived before the player finished.
    bool stop = false;

    static engine::Ref<StopAI> instance;
    // The opponent reached its stop before the player finished (false with no opponent).
    static bool opponentStoppedFirst() { return instance && instance->stop; }

    static constexpr float kStopDrag = 10;
    static constexpr float kHideControlsAfter = 1;   // seconds after the lose sound
    static constexpr float kLosePanelAfter = 1.5f;   // seconds after the controls are hidden

    void Awake() override { instance = this; }
    engine::Sequence WaitForLose();

protected:
    const char* reactsTo() const override { return "AI"; }
    void onEnter(engine::Collider* other) override;
};
