// The shipped levels ask something of the rider: past the second level of an environment,
// holding the throttle alone does not finish.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "harness/RideRunner.h"
#include "tests/race/RaceFixture.h"

using namespace engine;

namespace {

constexpr int kLevelsPerEnvironment = 10;

class RaceContentThrottleOnly : public RaceFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RaceContentThrottleOnly, PastTheSecondLevelHoldingTheThrottleDoesNotFinish) {
    for (int n = 3; n <= kLevelsPerEnvironment; ++n) {
        const std::string level = std::string(GetParam()) + "/" + std::to_string(n);
        Prefs::Scope fresh(PrefStore::openInMemory());
        Engine engine;
        harness::RideOptions options;
        options.scene.level = level;
        options.input = records::parseInputScript("throttle 120");
        options.afterCrashSeconds = 0;
        const harness::RideReport r = harness::runRide(options);
        EXPECT_NE(r.outcome, "finished") << level << " asks nothing of the rider: " << r.toJson();
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, RaceContentThrottleOnly, ::testing::Values("desert", "snow"));

}  // namespace
