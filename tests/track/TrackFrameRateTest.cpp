// A ride does not depend on the frame rate: the shipped rides of the levels with moving scenery
// (carriers, doors, sliding doors, turning bars, falling props, lean lanes) ride to the same
// bike states, step for step, at 30, 60 and 144 frames a second as headless (one physics step a
// frame), where they were recorded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "records/ReplayFile.h"
#include "harness/RideRunner.h"
#include "scenes/readers/AssetFile.h"

namespace {

// Each level of the game with scenery the bike rides, meets or is pushed by.
const char* kMovingSceneryLevels[] = {
    "desert/7",  // falling rocks
    "desert/9",  // canyon lifts
    "desert/10", // lifts and rocks
    "snow/6",    // avalanche doors
    "snow/8",    // turning logs
    "snow/10",   // doors and logs
    "ship/4",    // sliding doors
    "ship/6",    // lean lanes
    "ship/7",    // the crane lift
    "ship/8",    // crane lifts and falling cargo
    "ship/9",    // hatches and turning booms
    "ship/10",   // all of them
};

harness::RideReport rideAt(const std::string& level, float framesPerSecond) {
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    engine::Engine engine;
    harness::RideOptions options;
    options.replay = records::loadReplay(scenes::assetsDir() + "/replays/" + level + ".replay");
    options.frameSeconds = framesPerSecond > 0 ? 1.0f / framesPerSecond : 0;
    return harness::runRide(options);
}

class TrackFrameRate : public ::testing::TestWithParam<const char*> {};

TEST_P(TrackFrameRate, MovingSceneryRidesTheSameAtAnyFrameRate) {
    engine::Debug::setEcho(false);
    const std::string level = GetParam();
    const harness::RideReport headless = rideAt(level, 0);
    ASSERT_EQ(headless.outcome, "finished") << level << ": " << headless.toJson();
    ASSERT_EQ(headless.divergedAtStep, -1) << level << " rides as it was recorded";
    for (float fps : {30.0f, 60.0f, 144.0f}) {
        SCOPED_TRACE(level + " at " + std::to_string(static_cast<int>(fps)) + " frames a second");
        const harness::RideReport windowed = rideAt(level, fps);
        EXPECT_EQ(windowed.outcome, "finished") << windowed.toJson();
        EXPECT_EQ(windowed.divergedAtStep, -1) << "the bike's state, checked every second, is the headless ride's";
        // The finish is seen in the frame that holds its step.
        EXPECT_NEAR(windowed.seconds, headless.seconds, 1.0f / fps + 1e-4f);
        EXPECT_EQ(windowed.cash, headless.cash);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, TrackFrameRate, ::testing::ValuesIn(kMovingSceneryLevels));

}  // namespace
