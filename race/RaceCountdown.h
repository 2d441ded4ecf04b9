#pragma once
// RaceCountdown: the start of a versus race. Both riders wait at the line while "3", "2", "1"
// count down a second each; at "GO!" the player's controls come alive and the opponent opens
// its throttle, both in the same physics step. Controls held before GO do nothing, so the start
// is the same for a player who pressed early and one who pressed on GO.
//
// The count runs on the physics steps (game time): it holds the riders before every step of its
// three seconds and lets them go before the first step after them, whatever the frame rate, so a
// race ridden at 30, 60 or 144 frames a second starts on the same step as one ridden headless.
// A paused race (no steps) holds it.
#include <optional>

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

    // Starts the count; from now until GO neither rider moves. The riders are held through the
    // next kSecondsToGo of physics steps and drive from the step after.
    void Begin();
    // True from Begin until the player may ride.
    bool holdingPlayer() const { return holdPlayer_; }
    // True from Begin until the opponent drives (released in the same step as the player).
    bool holdingOpponent() const { return holdOpponent_; }
    // Physics steps run since Begin (the count's clock).
    long long stepsCounted() const { return steps_; }
    // True once Begin ran: this race starts with the count.
    bool begun() const { return begun_; }
    // The fixed time the riders were let go at (just before the GO step, where the race's shown
    // clock starts); empty until GO.
    std::optional<double> goTime() const { return goTime_; }

    // Decides each physics step before the riders' own: held, or let go on the GO step. The
    // race screen's object is built before either bike, so this runs ahead of both.
    void FixedUpdate() override;
    // Holds again every frame too: the bikes' own start steps run after Begin and open them up.
    void Update() override;

private:
    void hold();
    void show(const char* text);
    long long stepsFor(float seconds) const;

    bool begun_ = false;
    bool counting_ = false;
    bool holdPlayer_ = false;
    bool holdOpponent_ = false;
    long long steps_ = 0;
    std::optional<double> goTime_;
};
