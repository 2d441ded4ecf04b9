#pragma once
// Runs a ride without a window: builds the ride scene, feeds a scripted input and reports
// how the ride ended. Serves the `flipside ride` command, tests and recorded replays.
#include <functional>
#include <string>
#include <vector>

#include "scenes/RideInputScript.h"
#include "scenes/RideScene.h"

namespace scenes {

struct RideReport {
    std::string outcome;  // "finished", "crashed" or "timeout"
    float seconds = 0;    // simulated seconds until the outcome
    float simulated = 0;  // simulated seconds in all, with the time run on after a crash
    float distance = 0;   // metres travelled along x by the bike body
    int frontFlips = 0;   // flips counted in this ride
    int backFlips = 0;
    std::string crashCause;
    bool sawNaN = false;  // any body pose stopped being a number
    float maxJointGap = 0;  // largest drift of a wheel from its axle on the fork, metres, whole ride

    std::string toJson() const;
};

struct RideOptions {
    RideSceneOptions scene;
    std::vector<InputSegment> input;
    // After a crash the ride goes on this long, so the end-of-ride sequence runs.
    float afterCrashSeconds = 2.0f;
    float frameSeconds = 0.02f;
    // Called once the scene is built, before the first ridden frame (tests set up state here).
    std::function<void()> afterBuild;
};

// Needs a current Engine; builds the scene into it and runs the ride to its end.
RideReport runRide(const RideOptions& options);

}  // namespace scenes
