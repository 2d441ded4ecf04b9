#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "harness/RideRunner.h"
#include "race/GameEnd.h"
#include "race/LevelComplete.h"
#include "ride/AIController.h"
#include "ride/StopAI.h"
#include "scenes/readers/ProgressAssets.h"
#include "tests/race/RaceFixture.h"
#include "track/IncreaseSpeed.h"

using namespace engine;

namespace {

using RaceVersus = RaceFixture;

const int kVersusLevels[] = {1, 2, 3, 4, 5, 7};

harness::RideReport versusRide(int number, const char* input) {
    harness::RideOptions options;
    options.scene.level = "versus/" + std::to_string(number);
    options.input = harness::parseInputScript(input);
    return harness::runRide(options);
}

TEST_F(RaceVersus, EveryVersusLevelIsFinishedByTheOpponentsThrottleAlone) {
    for (int n : kVersusLevels) {
        Prefs::Scope fresh(PrefStore::openInMemory());
        const harness::RideReport r = versusRide(n, "none 13");
        SCOPED_TRACE("versus/" + std::to_string(n) + ": " + r.toJson());
        EXPECT_TRUE(r.versus);
        EXPECT_EQ(r.opponent.outcome, "finished");
        EXPECT_GT(r.opponent.distance, 100);
        ASSERT_TRUE(StopAI::instance);
        EXPECT_TRUE(StopAI::instance->stop) << "the opponent won";
        GameController1* race = GameController1::instance.get();
        EXPECT_TRUE(race->youLose->activeSelf()) << "lose panel 2.5 s after the opponent's arrival";
        EXPECT_FALSE(race->controlPanel->activeSelf());
        EXPECT_TRUE(race->aiProgress->gameObject()->activeSelf());
        // Its lane runs 1.5 m beside the finish point, so its bar ends just short of full.
        EXPECT_GT(race->aiProgress->value(), 0.9f);
        EXPECT_EQ(r.cash, 0);
    }
}

TEST_F(RaceVersus, OutcomesInBothOrders) {
    struct Case {
        const char* what;
        const char* input;
        bool playerWins;
    } cases[] = {
        {"the player crosses first", "throttle 20", true},
        {"the opponent stops first, the player finishes later", "none 1.5; throttle 20", false},
    };
    for (const Case& c : cases) {
        Prefs::Scope fresh(PrefStore::openInMemory());
        Prefs::setString(ProfileKeys::Name, "Ana");
        Prefs::setString(ProfileKeys::OpponentName, "Rex");
        const harness::RideReport r = versusRide(1, c.input);
        SCOPED_TRACE(std::string(c.what) + ": " + r.toJson());
        ASSERT_EQ(r.outcome, "finished");
        ASSERT_EQ(r.opponent.outcome, "finished");
        EXPECT_EQ(r.seconds < r.opponent.seconds, c.playerWins);
        GameController1* race = GameController1::instance.get();
        // The shipped tier table, as a race started without the menu reads it.
        const int fee = scenes::loadVersusSetup().tiers.at(0).fee;
        EXPECT_EQ(r.cash, c.playerWins ? 2 * fee : 0);
        EXPECT_EQ(r.experience, 0) << "no experience in versus";
        EXPECT_EQ(race->youWin->activeSelf(), c.playerWins);
        EXPECT_EQ(race->youLose->activeSelf(), !c.playerWins);
        EXPECT_EQ(StopAI::instance->stop, !c.playerWins);
        GameObject* shown = c.playerWins ? race->youWin.get() : race->youLose.get();
        const GameEnd* names = shown->getComponent<GameEnd>();
        EXPECT_EQ(names->winner->text, c.playerWins ? "Ana" : "Rex");
        EXPECT_EQ(names->loser->text, c.playerWins ? "Rex" : "Ana");
        for (const auto& e : sdk::Analytics::sentEvents()) EXPECT_EQ(e.name.find("_lvl_"), std::string::npos) << e.name;
    }
}

TEST_F(RaceVersus, VersusLevelNamedOnTheCommandLineIsPinnedWithItsTier) {
    const harness::RideReport r = versusRide(7, "none 0.5");
    GameController1* race = GameController1::instance.get();
    EXPECT_TRUE(race->Test);
    EXPECT_EQ(race->currentLevelobj.get(), race->multiplayerLevel.at(6).get());
    EXPECT_EQ(MainmenuController::MultiplayerLvl(), 1) << "versus 7 is drawn by tier 1";
    EXPECT_EQ(MainmenuController{}.Stage(), 3);
    EXPECT_FALSE(race->replay->gameObject()->activeSelf());
    // The opponent starts at the level's opponent start point.
    const Vector3 start = race->aiBikepos.at(6)->position();
    EXPECT_LT(std::abs(race->bikeAI->transform()->position().z - start.z), 1e-3f);
    EXPECT_TRUE(r.versus);
}

// A zone's gravity holds for the rest of the ride; the restarted ride starts at the standard one.
TEST_F(RaceVersus, GravityOfAVolumeLastsTheRideButNotARestart) {
    GameController1* race = startEnvironmentRace(1, 0);  // snow/1 lightens gravity
    const Vector3 before = Physics::gravity();
    auto* zone = race->currentLevelobj->getComponentInChildren<IncreaseSpeed>();
    ASSERT_NE(zone, nullptr);
    zone->OnTriggerEnter(thing("Player"));
    EXPECT_FLOAT_EQ(Physics::gravity().y, IncreaseSpeed::kGravityY);
    EXPECT_NE(Physics::gravity().y, before.y);
    race->Replay();
    run(0.06f);
    ASSERT_TRUE(GameController1::instance);
    EXPECT_NE(GameController1::instance.get()->currentLevelobj.get(), nullptr);
    EXPECT_FLOAT_EQ(Physics::gravity().y, -9.81f) << "the restarted race starts at the standard gravity";
}

}  // namespace
