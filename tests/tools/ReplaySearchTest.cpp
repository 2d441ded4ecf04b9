// The replay search: on the real first level it finds controls that finish it, and those
// controls finish it again when ridden from the start in this process.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"
#include "tools/ReplaySearch.h"

namespace {

TEST(ReplaySearch, FindsAFinishOnTheFirstLevelThatRidesAgain) {
    engine::Debug::setEcho(false);
    tools::SearchSettings settings;
    settings.level = "desert/1";
    settings.beam = 6;
    settings.maxSeconds = 40;
    std::ostringstream log;
    const tools::SearchResult found = tools::searchForFinish(settings, log);
    ASSERT_TRUE(found.replay) << found.failure;
    EXPECT_EQ(found.replay->level, "desert/1");
    EXPECT_GT(found.ridesSimulated, found.stretches);

    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    engine::Engine engine;
    harness::RideOptions again;
    again.replay = *found.replay;
    const harness::RideReport ride = harness::runRide(again);
    EXPECT_EQ(ride.outcome, "finished");
    EXPECT_NEAR(ride.seconds, found.finishSeconds, 1e-4);
}

TEST(ReplaySearch, GivesUpWithAReasonWhenTimeRunsOut) {
    engine::Debug::setEcho(false);
    tools::SearchSettings settings;
    settings.level = "desert/1";
    settings.beam = 2;
    settings.maxSeconds = 1.5f;  // far too short to reach the finish
    std::ostringstream log;
    const tools::SearchResult found = tools::searchForFinish(settings, log);
    EXPECT_FALSE(found.replay);
    EXPECT_FALSE(found.failure.empty());
    EXPECT_GT(found.bestDistance, 1.0f);
}

}  // namespace
