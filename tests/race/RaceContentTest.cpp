// The shipped content behind every choice a player can make: each index the level screen, NEXT
// and the versus draw can reach has a level in the real level folders, NEXT walks them in order,
// and past the second level of an environment holding the throttle alone does not finish.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "harness/RideRunner.h"
#include "tests/race/RaceFixture.h"

using namespace engine;

namespace {

using RaceContent = RaceFixture;

constexpr int kLevelsPerEnvironment = 10;
constexpr int kVersusLevels = 17;

TEST_F(RaceContent, EveryIndexTheMenuNextAndTheDrawReachHasALevel) {
    GameController1* race = startEnvironmentRace(0, 0);
    ASSERT_NE(race, nullptr);
    const std::pair<const char*, const std::vector<Ref<GameObject>>*> arrays[] = {
        {"desert", &race->desertLevels}, {"snow", &race->snowLevels}, {"ship", &race->shipLevels}};
    for (const auto& [name, levels] : arrays) {
        ASSERT_EQ(levels->size(), static_cast<std::size_t>(kLevelsPerEnvironment)) << name;
        for (int i = 0; i < kLevelsPerEnvironment; ++i) EXPECT_TRUE((*levels)[i]) << name << " index " << i;
    }
    ASSERT_EQ(race->multiplayerLevel.size(), static_cast<std::size_t>(kVersusLevels));
    for (int i = 0; i < kVersusLevels; ++i) EXPECT_TRUE(race->multiplayerLevel[i]) << "versus index " << i;
    for (int tier = 0; tier < 4; ++tier) {
        const GameController1::DrawRange r = GameController1::versusDrawRange(tier);
        EXPECT_GE(r.low, 0) << "tier " << tier;
        EXPECT_LE(r.high, kVersusLevels) << "tier " << tier;
        EXPECT_LT(r.low, r.high) << "tier " << tier;
    }
}

TEST_F(RaceContent, NextWalksEachEnvironmentInOrderAndTheLastOpensTheNextOne) {
    static const std::string_view keys[] = {ProfileKeys::Desert_No, ProfileKeys::Snow_No, ProfileKeys::Ship_No};
    for (int stage = 0; stage < 3; ++stage) {
        for (int index : {0, 1, 5, 8, 9}) {
            Prefs::Scope fresh(PrefStore::openInMemory());
            GameController1* race = startEnvironmentRace(stage, index);
            ASSERT_NE(race, nullptr);
            ASSERT_EQ(race->currentLevel, index);
            race->NextButton();
            run(0.2f);
            const bool last = index == kLevelsPerEnvironment - 1;
            EXPECT_EQ(activeScene(), last ? "MainMenu" : "Gameplay") << "stage " << stage << " index " << index;
            EXPECT_EQ(Prefs::getInt(keys[stage]), index + 1) << "stage " << stage << " index " << index;
            EXPECT_EQ(Prefs::getInt(ProfileKeys::Modes), last ? 1 : 0) << "stage " << stage << " index " << index;
            if (!last) {
                ASSERT_TRUE(GameController1::instance);
                EXPECT_EQ(GameController1::instance->currentLevel, index + 1);
                EXPECT_TRUE(GameController1::instance->currentLevelobj) << "a track to ride";
            }
        }
    }
}

class RaceContentThrottleOnly : public RaceFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RaceContentThrottleOnly, PastTheSecondLevelHoldingTheThrottleDoesNotFinish) {
    for (int n = 3; n <= kLevelsPerEnvironment; ++n) {
        const std::string level = std::string(GetParam()) + "/" + std::to_string(n);
        Prefs::Scope fresh(PrefStore::openInMemory());
        Engine engine;
        harness::RideOptions options;
        options.scene.level = level;
        options.input = harness::parseInputScript("throttle 120");
        options.afterCrashSeconds = 0;
        const harness::RideReport r = harness::runRide(options);
        EXPECT_NE(r.outcome, "finished") << level << " asks nothing of the rider: " << r.toJson();
    }
}

INSTANTIATE_TEST_SUITE_P(Environments, RaceContentThrottleOnly, ::testing::Values("desert", "snow", "ship"));

}  // namespace
