#pragma once
// Scripted riding input: stretches of held controls ("throttle 2; throttle+back 1.5; none 1"),
// fed to the engine as the pad and the lean axis would feed it. Used by the headless ride
// runner and by the windowed game to replay a ride.
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace records {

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
// at once), leans on the "Horizontal" axis. The script's clock is the fixed steps it has fed,
// from the first one after it was added: each step gets the segment its game time falls in
// (a segment lasts its seconds rounded to whole steps), whatever the frame rate. Between steps
// the frame sees the controls of the step to come.
class ScriptedRideInput : public engine::InputSource {
public:
    explicit ScriptedRideInput(std::vector<InputSegment> script) : script_(std::move(script)) {}

    void poll(engine::InputSystem& input) override;
    void pollFixedStep(engine::InputSystem& input) override;
    // Lets go of everything (the ride ended or crashed).
    void release(engine::InputSystem& input);
    void hold(engine::InputSystem& input, const InputSegment& segment);
    // Fixed steps fed so far.
    long long steps() const { return steps_; }

private:
    void holdStep(engine::InputSystem& input, long long step);

    std::vector<InputSegment> script_;
    long long steps_ = 0;
    InputSegment held_;
    bool released_ = false;
};

// Whole fixed steps of `seconds` (a script's segment, a replay's run).
long long stepsOf(double seconds, double step);

}  // namespace records
