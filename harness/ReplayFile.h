#pragma once
// Recorded rides: the controls held at every fixed step of a ride, run-length coded, with the
// level and bike they were ridden on. A text file, one run per line (assets/replays/README.md):
//
//   flipside-replay 1
//   level desert/1
//   bike trial
//   step 0.02
//   150 throttle
//   40 throttle+back
//   25 none
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "harness/RideInputScript.h"

namespace harness {

struct ReplayRun {
    InputSegment controls;  // its seconds are unused
    int steps = 0;
};

struct Replay {
    std::string level;
    std::string bike = "trial";
    float step = 0.02f;
    std::vector<ReplayRun> runs;

    int stepCount() const;
    // Adds one step of held controls, merging it into the last run when they are the same.
    void append(const InputSegment& controls);
    // Drops the first step.
    void dropFirstStep();
};

// Throws std::invalid_argument naming `name`, the line and the problem.
Replay parseReplay(const std::string& name, const std::string& text);
std::string formatReplay(const Replay& replay);
Replay loadReplay(const std::string& path);
// Throws std::runtime_error when the file cannot be written.
void saveReplay(const std::string& path, const Replay& replay);

// "throttle+back", "none": the controls' words as the input scripts write them.
std::string controlsName(const InputSegment& controls);

// Feeds a replay one line's controls per fixed step, from the first step after it was added,
// at any frame rate (the replay's step must be the engine's fixed step).
class ReplayInput : public engine::InputSource {
public:
    explicit ReplayInput(const Replay& replay);
    void poll(engine::InputSystem& input) override;
    void pollFixedStep(engine::InputSystem& input) override;
    void release(engine::InputSystem& input) { held_.release(input); }
    bool finished() const { return step_ >= steps_.size(); }

private:
    std::vector<InputSegment> steps_;
    std::size_t step_ = 0;
    ScriptedRideInput held_{{}};
};

}  // namespace harness
