#pragma once
// Scripted riding input: stretches of held controls ("throttle 2; throttle+back 1.5; none 1"),
// fed to the engine as the pad and the lean axis would feed it. Used by the headless ride
// runner and by the windowed game to replay a ride.
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace harness {

// The longest ride a script or a replay may ask for, in game seconds (ten minutes: the
// longest level takes well under one).
inline constexpr float kMaxRideSeconds = 600;

// One stretch of input: the controls held and for how long.
struct InputSegment {
    bool throttle = false, brake = false, back = false, forward = false;
    float seconds = 0;
};

// Parses "throttle 2; throttle+back 1.5; none 1". Throws std::invalid_argument with a message,
// also when the segments add up to more than kMaxRideSeconds.
std::vector<InputSegment> parseInputScript(const std::string& script);

float totalSeconds(const std::vector<InputSegment>& script);

// Holds the controls of a segment: throttle and brake as the pad's buttons (so both can be held
// at once), leans on the "Horizontal" axis. Each poll applies the segment at the game time.
class ScriptedRideInput : public engine::InputSource {
public:
    explicit ScriptedRideInput(std::vector<InputSegment> script, double startTime = 0)
        : script_(std::move(script)), start_(startTime) {}

    void poll(engine::InputSystem& input) override;
    // Lets go of everything (the ride ended or crashed).
    void release(engine::InputSystem& input);
    void hold(engine::InputSystem& input, const InputSegment& segment);

private:
    std::vector<InputSegment> script_;
    double start_;
    InputSegment held_;
    bool released_ = false;
};

}  // namespace harness
