#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "harness/RideRunner.h"
#include "engine/physics/BoxCollider.h"
#include "race/GameEnd.h"
#include "race/LevelComplete.h"
#include "ride/AIController.h"
#include "ride/SmoothFollow.h"
#include "ride/StopAI.h"
#include "scenes/builders/BikeTemplate.h"
#include "scenes/builders/OpponentBike.h"
#include "scenes/readers/GarageCatalogue.h"
#include "scenes/readers/ProgressAssets.h"
#include "tests/race/RaceFixture.h"
#include "tests/race/RaceVersusRides.h"
#include "track/IncreaseSpeed.h"

using namespace engine;

namespace {

using RaceVersus = RaceFixture;

// Every versus level shipped: the tiers draw 1-5, 7-9, 11-13 and 15-17; 6, 10 and 14 are
// practice tracks, raced against the profile's tier.
const int kVersusLevels[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr int kTiers = 4;

harness::RideReport versusRide(int number, const char* input) {
    harness::RideOptions options;
    options.scene.level = "versus/" + std::to_string(number);
    options.input = records::parseInputScript(input);
    return harness::runRide(options);
}

// Rides versus `n` standing still against the opponent of `tier` and checks it gets to its stop
// on that tier's bike and drive, winning the race.
void expectOpponentFinishes(int n, int tier, const char* playerBike) {
    Prefs::Scope fresh(PrefStore::openInMemory());
    MainmenuController::MultiplayerLvl(tier);
    harness::RideOptions options;
    options.scene.level = "versus/" + std::to_string(n);
    options.scene.bike = playerBike;
    // The longest race takes the opponent about 40 s; its lose panel shows 2.5 s later.
    options.input = records::parseInputScript("none 46");
    Vector3 rearAxle, frontAxle;
    options.afterBuild = [&] {
        rearAxle = AIController::instance->rearWheel->position();
        frontAxle = AIController::instance->frontWheel->position();
    };
    const harness::RideReport r = harness::runRide(options);
    SCOPED_TRACE(std::string(playerBike) + " against versus/" + std::to_string(n) + " tier " + std::to_string(tier) + ": " +
                 r.toJson());
    EXPECT_TRUE(r.versus);
    EXPECT_EQ(r.opponent.outcome, "finished");
    EXPECT_GT(r.opponent.distance, 100);

    // The shipped tier table, as a race started without the menu reads it.
    const VersusTier& t = scenes::loadVersusSetup().tiers.at(static_cast<std::size_t>(tier));
    AIController* ai = AIController::instance.get();
    ASSERT_NE(ai, nullptr);
    EXPECT_FLOAT_EQ(ai->rearWheel->maxAngularVelocity(), t.opponentSpeed) << "the tier's drive";
    const scenes::BikeShape shape = scenes::bikeShape(t.opponentBike);
    EXPECT_NEAR(distance(rearAxle, frontAxle), shape.frontAxle.x - shape.rearAxle.x, 0.02f)
        << "the wheelbase of the tier's bike, " << t.opponentBike;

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

TEST_F(RaceVersus, EveryVersusLevelIsFinishedByTheOpponentOnItsTiersBike) {
    // Whatever the player rides (the free cub used to leave an opponent on the same bike stuck
    // on versus 7), the opponent rides the bike of the level's tier and gets to its stop.
    // The player's bike takes turns between the lightest and the heaviest, level by level.
    for (int n : kVersusLevels)
        if (const int tier = GameController1::versusTierOf(n - 1); tier >= 0) expectOpponentFinishes(n, tier, n % 2 ? "cub" : "raptor");
}

TEST_F(RaceVersus, EveryPracticeTrackIsFinishedByTheOpponentOfEachTier) {
    // No tier draws versus 6, 10 or 14; ridden by name they race the profile's tier: the
    // weakest opponent and the strongest get round.
    int practiceTracks = 0;
    for (int n : kVersusLevels) {
        if (GameController1::versusTierOf(n - 1) >= 0) continue;
        ++practiceTracks;
        for (int tier : {0, kTiers - 1}) expectOpponentFinishes(n, tier, "cub");
    }
    EXPECT_EQ(practiceTracks, 3);
}

// The tier a race on versus `n` is run against: the tier that draws it, or for a practice
// track the fresh profile's (the first).
int raceTierOf(int n) { return std::max(0, GameController1::versusTierOf(n - 1)); }

// The bike a player racing `tier` rides: the store's bike of the same number (the free cub for
// the first tier, the bike bought with the winnings for each tier after it).
std::string bikeOfTier(int tier) { return scenes::bikeFileOf(scenes::garageCatalogue(), tier); }

// What a race on versus `n` paid and showed: a win pays twice the tier's fee, and only a win.
void expectRaceResult(const harness::RideReport& r, int n, bool playerWins) {
    const int fee = scenes::loadVersusSetup().tiers.at(static_cast<std::size_t>(raceTierOf(n))).fee;
    EXPECT_EQ(r.cash, playerWins ? 2 * fee : 0);
    EXPECT_EQ(r.experience, 0) << "no experience in versus";
    GameController1* race = GameController1::instance.get();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->youWin->activeSelf(), playerWins);
}

TEST_F(RaceVersus, EveryShippedRideBeatsTheOpponentOnItsTiersBike) {
    // The player's side of every race: the shipped ride, on the bike a player of the level's
    // tier owns, finishes first against that tier's opponent, who gets to its stop too.
    for (int n : kVersusLevels) {
        Prefs::Scope fresh(PrefStore::openInMemory());
        Engine engine;  // a fresh physics world, as the ride was recorded in
        harness::RideOptions options;
        options.replay = shippedVersusRide(n);
        ASSERT_EQ(options.replay->level, "versus/" + std::to_string(n));
        EXPECT_EQ(options.replay->bike, bikeOfTier(raceTierOf(n)));
        EXPECT_TRUE(options.replay->parts.empty()) << "the bike as the store sells it";
        options.afterFinishSeconds = 12;  // the ride goes on until the beaten opponent is in too
        const harness::RideReport r = harness::runRide(options);
        SCOPED_TRACE("versus/" + std::to_string(n) + ": " + r.toJson());
        EXPECT_TRUE(r.versus);
        EXPECT_FALSE(r.levelChanged) << "ridden on another version of the level";
        EXPECT_EQ(r.divergedAtStep, -1) << "the ride left its recorded bike states; run flipside-levels restamp";
        ASSERT_EQ(r.outcome, "finished");
        ASSERT_EQ(r.opponent.outcome, "finished") << "a race with both riders";
        EXPECT_LT(r.seconds, r.opponent.seconds);
        expectRaceResult(r, n, true);
        EXPECT_FALSE(StopAI::instance->stop) << "the player was first";
    }
}

TEST_F(RaceVersus, ThrottleAloneLosesEveryVersusRace) {
    // Whoops, drops and banks ask for easing off and leaning: held throttle on the tier's bike
    // crashes or crosses the line behind the opponent, and is paid nothing, whenever after GO
    // it opens (a whoops row that a held throttle gets over now and then lets the one moment
    // that does win the race).
    const float reactions[] = {0, 0.3f, 0.8f, 1.5f};  // seconds after GO
    for (int n : kVersusLevels) {
        for (float reaction : reactions) {
            Prefs::Scope fresh(PrefStore::openInMemory());
            Engine engine;
            harness::RideOptions options;
            options.scene.level = "versus/" + std::to_string(n);
            options.scene.bike = bikeOfTier(raceTierOf(n));
            options.input = records::parseInputScript("none " + std::to_string(RaceCountdown::kSecondsToGo + reaction) + "; throttle 60");
            const harness::RideReport r = harness::runRide(options);
            SCOPED_TRACE("versus/" + std::to_string(n) + " on " + options.scene.bike + ", throttle " + std::to_string(reaction) +
                         " s after GO: " + r.toJson());
            EXPECT_TRUE(r.versus);
            const bool playerFirst = r.outcome == "finished" && !(r.opponent.outcome == "finished" && r.opponent.seconds <= r.seconds);
            EXPECT_FALSE(playerFirst);
            expectRaceResult(r, n, false);
        }
    }
}

TEST_F(RaceVersus, TheOpponentGetsStrongerWithTheTierAndEachTiersBikeBuilds) {
    const auto tiers = scenes::loadVersusSetup().tiers;
    ASSERT_GE(tiers.size(), 4u);
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        SCOPED_TRACE("tier " + std::to_string(i));
        if (i > 0) {
            EXPECT_GT(tiers[i].opponentSpeed, tiers[i - 1].opponentSpeed);
        }
        GameObject* opponent = scenes::buildOpponentBike(tiers[i].opponentBike, tiers[i].opponentSpeed);
        ASSERT_NE(opponent, nullptr);
        EXPECT_FLOAT_EQ(opponent->getComponent<AIController>()->speed, tiers[i].opponentSpeed);
    }
}

TEST_F(RaceVersus, BothRidersRideTheSameDistanceSideBySideAndApart) {
    // The opponent starts in its own lane, a bike length ahead, and its stop lies as far past
    // the finish line: the race is as long for both, and the chase camera shows both bikes.
    for (int n : kVersusLevels) {
        SCOPED_TRACE("versus/" + std::to_string(n));
        GameController1* race = startRace("versus/" + std::to_string(n));
        ASSERT_NE(race, nullptr);
        GameObject* level = race->currentLevelobj.get();
        ASSERT_NE(level, nullptr);
        auto* line = level->transform()->getChild(1)->gameObject()->getComponent<BoxCollider>();
        StopAI* stop = level->getComponentInChildren<StopAI>();
        ASSERT_TRUE(line && stop);
        auto nearFace = [](const BoxCollider* box) {
            return box->transform()->position().x + box->center().x - box->size().x / 2;
        };
        const Vector3 playerStart = level->transform()->getChild(0)->position();
        const Vector3 opponentStart = race->aiBikepos.at(static_cast<std::size_t>(n - 1))->position();
        EXPECT_NEAR(nearFace(line) - playerStart.x, nearFace(stop->gameObject()->getComponent<BoxCollider>()) - opponentStart.x,
                    0.01f);
        EXPECT_GE(opponentStart.x - playerStart.x, 1.5f) << "a bike length ahead";
        EXPECT_GE(opponentStart.z - playerStart.z, 1.4f) << "its own lane, further from the camera";
        EXPECT_GT(SmoothFollow::instace->height, 3.0f) << "the camera looks down on both lanes";
    }
}

TEST_F(RaceVersus, OutcomesInBothOrders) {
    struct Case {
        const char* what;
        float lateSeconds;  // the shipped ride of versus 1, setting off this long after GO
        bool playerWins;
    } cases[] = {
        {"the player crosses first", 0, true},
        // A race is decided on the track: a slow reaction at GO still wins it, a start five
        // seconds late finishes behind the opponent, after the lose panel has opened (which
        // once named the player the winner, the player not having finished yet), and a start
        // three and a half seconds late crosses the line before it opens.
        {"the player sets off a quarter second late and still crosses first", 0.25f, true},
        {"the player sets off 3.5 s late, the opponent stops first", 3.5f, false},
        {"the player sets off five seconds late, the lose panel opens before the line", 5, false},
    };
    const std::string count = "none " + std::to_string(RaceCountdown::kSecondsToGo);
    for (const Case& c : cases) {
        Prefs::Scope fresh(PrefStore::openInMemory());
        Prefs::setString(ProfileKeys::Name, "Ana");
        Prefs::setString(ProfileKeys::OpponentName, "Rex");
        harness::RideOptions options;
        options.replay = versusRideStarting(1, count, c.lateSeconds);
        const harness::RideReport r = harness::runRide(options);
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
