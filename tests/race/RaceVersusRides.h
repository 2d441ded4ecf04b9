#pragma once
// The shipped rides of the versus levels (assets/replays/versus/<n>.replay): a player's ride
// that wins each race, on the store's bike of the level's tier. Tests ride them as they are, or
// with other controls held through the start count, or setting off late.
#include <cmath>
#include <string>

#include "records/ReplayFile.h"
#include "records/RideInputScript.h"
#include "race/RaceCountdown.h"
#include "scenes/readers/AssetFile.h"

inline records::Replay shippedVersusRide(int n) {
    return records::loadReplay(scenes::assetsDir() + "/replays/versus/" + std::to_string(n) + ".replay");
}

// The shipped ride of versus `n` with `beforeGo` (an input script as long as the count) held
// until GO in place of its own controls, then `lateSeconds` of nothing before its own controls
// from GO on. Its state checks are dropped: a late ride is a later one.
inline records::Replay versusRideStarting(int n, const std::string& beforeGo, float lateSeconds = 0) {
    const records::Replay shipped = shippedVersusRide(n);
    records::Replay ride = shipped;
    ride.runs.clear();
    ride.checks.clear();
    auto steps = [&](float seconds) { return static_cast<int>(std::lround(seconds / shipped.step)); };
    for (const records::InputSegment& held : records::parseInputScript(beforeGo))
        for (int i = 0; i < steps(held.seconds); ++i) ride.append(held);
    const int go = steps(RaceCountdown::kSecondsToGo);
    for (int i = 0; i < steps(lateSeconds); ++i) ride.append({});
    int step = 0;
    for (const records::ReplayRun& run : shipped.runs)
        for (int i = 0; i < run.steps; ++i, ++step)
            if (step >= go) ride.append(run.controls);
    return ride;
}
