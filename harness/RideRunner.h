#pragma once
// Runs a ride without a window: builds the race scene, feeds a scripted input or a recorded
// replay and reports how the ride ended. Serves the `flipside ride` command, tests and the
// recorded replays. Levels of the game ("desert/1") are chosen through the profile as the menu
// chooses them, so the ride's events and profile writes are the real ones; a versus level is
// pinned (the menu would draw one from the tier) and its tier set to the one that draws it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "records/ReplayFile.h"
#include "records/RideInputScript.h"
#include "harness/RideScene.h"

namespace harness {

struct OpponentReport {
    std::string outcome;  // "finished" (reached its stop), "riding" or "absent"
    float seconds = 0;    // when it reached its stop
    float distance = 0;   // metres along x
};

struct RideReport {
    std::string outcome;  // "finished", "crashed" or "timeout"
    float seconds = 0;    // simulated seconds until the outcome
    float simulated = 0;  // simulated seconds in all, with the time run on after the outcome
    float distance = 0;   // metres travelled along x by the bike body
    int frontFlips = 0;   // flips counted in this ride
    int backFlips = 0;
    std::string crashCause;
    bool sawNaN = false;  // any body pose stopped being a number
    float maxJointGap = 0;  // largest drift of a wheel from its axle on the fork, metres, while ridden
    float maxRiderJointGap = 0;  // largest gap between the halves of the rider's hinges, metres, while ridden
    int cash = 0;          // the profile's cash and experience after the ride
    int experience = 0;
    bool versus = false;
    OpponentReport opponent;
    // A replay's playback: the first step whose bike state differs from the recording's (-1:
    // none), and whether the level file is another version than the one it was ridden on.
    int divergedAtStep = -1;
    bool levelChanged = false;

    std::string toJson() const;
};

struct RideOptions {
    RideSceneOptions scene;
    std::vector<records::InputSegment> input;
    // Played instead of `input` when set; the frame time becomes its step.
    std::optional<records::Replay> replay;
    // After a crash the ride goes on this long, so the end-of-ride sequence runs.
    float afterCrashSeconds = 2.0f;
    // After the finish the ride goes on this long, so the result sequence pays out.
    float afterFinishSeconds = 6.0f;
    // Frame time; 0 runs one fixed step per frame. Any frame rate rides the same: the input is
    // fed per fixed step and the ride ends on its own step.
    float frameSeconds = 0;
    // Called once the race has started, before the first ridden frame (tests set up state here).
    std::function<void()> afterBuild;
    // Called after every ridden frame with the fixed steps ridden so far (tests and traces watch
    // the bike here).
    std::function<void(long long steps)> afterFrame;
    // Receives the controls of every ridden frame.
    records::Replay* record = nullptr;
    // Steers the ride instead of `input` when set (`input` then only sets the ride's length);
    // released like the script when the ride ends. Authoring tools search with it.
    records::ScriptedRideInput* steering = nullptr;
};

// Needs a current Engine; builds the scene into it and runs the ride to its end.
RideReport runRide(const RideOptions& options);

}  // namespace harness
