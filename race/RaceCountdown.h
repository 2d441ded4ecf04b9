#pragma once
// RaceCountdown: the start of a versus race. Both riders wait at the line while "3", "2", "1"
// count down a second each; at "GO!" the player's controls come alive and the opponent opens
// its throttle, both in the same physics step. Controls held before GO do nothing, so the start
// is the same for a player who pressed early and one who pressed on GO.
//
// The count runs in game time: a paused race holds it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class RaceCountdown : public engine::Component {
public:
    // Scene-set: the big number in the middle of the race screen (hidden when no count runs).
    engine::Ref<engine::Text> display;

    static constexpr int kFrom = 3;
    static constexpr float kStepSeconds = 1;         // game seconds each number shows
    static constexpr float kGoShownSeconds = 0.8f;   // "GO!" stays this long after the start
    static constexpr float kSecondsToGo = kFrom * kStepSeconds;
    static constexpr const char* kGo = "GO!";

    // Starts the count; from now until GO neither rider moves.
    void Begin();
    // True from Begin until the player may ride.
    bool holdingPlayer() const { return holdPlayer_; }
    // True from Begin until the opponent drives (one frame after the player is let go).
    bool holdingOpponent() const { return holdOpponent_; }

    // Holds again every frame: the bikes' own start steps run after Begin and open them up.
    void Update() override;

private:
    engine::Sequence Count();
    void show(const char* text);

    bool holdPlayer_ = false;
    bool holdOpponent_ = false;
};
