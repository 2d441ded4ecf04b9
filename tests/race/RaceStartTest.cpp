// The start of a versus race: 3, 2, 1, GO! holds both riders, controls before GO do nothing,
// and how early the throttle went down no longer decides the race.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "records/RideInputScript.h"
#include "harness/RideRunner.h"
#include "race/RaceCountdown.h"
#include "ride/AIController.h"
#include "ride/Motorcycle_Controller.h"
#include "tests/race/RaceFixture.h"
#include "tests/race/RaceVersusRides.h"

using namespace engine;

namespace {

using RaceStart = RaceFixture;

// What the screen and the riders show a moment into the count (seconds after the race start).
struct Moment {
    float at;
    const char* shown;  // "" when the count is hidden
    bool held;          // neither rider may have moved yet
};

const Moment kCount[] = {
    {0.5f, "3", true},    {0.98f, "3", true},   {1.02f, "2", true},   {1.98f, "2", true},
    {2.02f, "1", true},   {2.98f, "1", true},   {3.04f, "GO!", false}, {3.7f, "GO!", false},
    {3.9f, "", false},
};

TEST_F(RaceStart, CountdownHoldsBothRidersUntilGo) {
    // The player's bike is the store's (the free one); the opponent rides tier 0's.
    GameController1* race = startRace("versus/1");
    ASSERT_NE(race, nullptr);
    RaceCountdown* count = race->startCountdown.get();
    ASSERT_NE(count, nullptr);
    ASSERT_TRUE(count->display);
    Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    AIController* ai = AIController::instance.get();
    ASSERT_TRUE(bike && bike->body && ai && ai->body);

    // The player holds the throttle and leans back from the first frame on.
    records::ScriptedRideInput controls(records::parseInputScript("throttle+back 8"));
    Input::system().addSource(&controls);
    const float start = Time::time();
    const float playerX = bike->body->position().x, opponentX = ai->body->position().x;

    for (const Moment& m : kCount) {
        while (Time::time() - start < m.at - 1e-4f) engine_.tick(kFrame);
        SCOPED_TRACE("at " + std::to_string(m.at) + " s");
        const bool shown = count->display->gameObject()->activeInHierarchy();
        EXPECT_EQ(shown ? count->display->text : std::string(), m.shown);
        if (!m.held) continue;
        // Placed with their wheels a few centimetres up, both rock on their springs and no more.
        EXPECT_NEAR(bike->body->position().x, playerX, 0.03f) << "the player's bike rolled before GO";
        EXPECT_NEAR(ai->body->position().x, opponentX, 0.03f) << "the opponent left before GO";
        EXPECT_FALSE(bike->accelerate) << "the throttle held before GO reaches the bike";
        EXPECT_FALSE(ai->accelerate);
    }
    // A second after GO both are away.
    EXPECT_GT(bike->body->position().x - playerX, 2.0f);
    EXPECT_GT(ai->body->position().x - opponentX, 2.0f);
    EXPECT_TRUE(ai->accelerate);
    Input::system().removeSource(&controls);
}

TEST_F(RaceStart, ThePauseHoldsTheCount) {
    GameController1* race = startRace("versus/2");
    ASSERT_NE(race, nullptr);
    run(1.5f);
    race->PauseButton();
    run(5.0f);
    EXPECT_EQ(race->startCountdown->display->text, "2") << "the count stands still while paused";
    EXPECT_TRUE(race->startCountdown->holdingOpponent());
    race->ResumeButton();
    run(1.6f);
    EXPECT_EQ(race->startCountdown->display->text, "GO!");
    EXPECT_FALSE(race->startCountdown->holdingOpponent());
}

// Each ride in an engine of its own: a fresh physics world, as a fresh process would ride it.
harness::RideReport ride(const records::Replay& replay) {
    Engine engine;
    harness::RideOptions options;
    options.replay = replay;
    options.afterFinishSeconds = 12;  // the beaten opponent gets in too
    return harness::runRide(options);
}

// The tier-0 levels and the first of tier 1, ridden as their shipped rides ride them (the free
// bike; a versus race is won by riding the track well, so each ride eases off, wheelies or
// leans where the track asks).
const int kRaces[] = {1, 2, 3, 4, 5, 7};

TEST_F(RaceStart, ControlsBeforeGoChangeNothing) {
    const std::string count = std::to_string(RaceCountdown::kSecondsToGo);
    const std::string early[] = {"throttle " + count, "brake+forward 1.2; throttle+back 1; back " + std::to_string(RaceCountdown::kSecondsToGo - 2.2f)};
    for (int level : kRaces) {
        SCOPED_TRACE("versus/" + std::to_string(level));
        Prefs::Scope fresh(PrefStore::openInMemory());
        const records::Replay onGo = versusRideStarting(level, "none " + count);
        ASSERT_EQ(onGo.stepCount(), shippedVersusRide(level).stepCount());
        const harness::RideReport pressedOnGo = ride(onGo);
        ASSERT_EQ(pressedOnGo.outcome, "finished") << pressedOnGo.toJson();
        ASSERT_EQ(pressedOnGo.opponent.outcome, "finished") << pressedOnGo.toJson();
        for (const std::string& input : early) {
            Prefs::Scope again(PrefStore::openInMemory());
            const records::Replay pressedEarly = versusRideStarting(level, input);
            ASSERT_EQ(pressedEarly.stepCount(), onGo.stepCount()) << input;
            // The same ride to the step: the race and the opponent went exactly as before.
            EXPECT_EQ(ride(pressedEarly).toJson(), pressedOnGo.toJson()) << input;
        }
    }
}

// The shipped ride of versus `level` cut after its first `seconds` (the count and the getaway).
records::Replay versusStart(int level, float seconds) {
    const records::Replay shipped = shippedVersusRide(level);
    records::Replay start = shipped;
    start.runs.clear();
    start.checks.clear();
    const long long steps = std::lround(seconds / shipped.step);
    long long step = 0;
    for (const records::ReplayRun& run : shipped.runs)
        for (int i = 0; i < run.steps && step < steps; ++i, ++step) start.append(run.controls);
    return start;
}

// A versus start ridden in the window at any frame rate is the headless start: the count holds
// and lets go on the same physics step, so two seconds after GO both riders stand exactly where
// they stand headless (the ride ends on its own step).
TEST_F(RaceStart, TheStartIsTheSameAtAnyFrameRate) {
    for (int level : kRaces) {
        SCOPED_TRACE("versus/" + std::to_string(level));
        auto rideAt = [level](float framesPerSecond) {
            Prefs::Scope fresh(PrefStore::openInMemory());
            Engine engine;
            harness::RideOptions options;
            options.replay = versusStart(level, RaceCountdown::kSecondsToGo + 2);
            options.frameSeconds = framesPerSecond > 0 ? 1.0f / framesPerSecond : 0;
            return harness::runRide(options);
        };
        const harness::RideReport headless = rideAt(0);
        ASSERT_TRUE(headless.versus) << headless.toJson();
        ASSERT_GT(headless.distance, 2.0f) << "the player set off: " << headless.toJson();
        ASSERT_GT(headless.opponent.distance, 2.0f) << "the opponent set off: " << headless.toJson();
        for (float fps : {30.0f, 60.0f, 144.0f}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(fps)) + " frames a second");
            const harness::RideReport windowed = rideAt(fps);
            EXPECT_EQ(windowed.outcome, headless.outcome) << windowed.toJson();
            EXPECT_EQ(windowed.distance, headless.distance) << "the player's bike rode the same steps";
            EXPECT_EQ(windowed.opponent.distance, headless.opponent.distance) << "the opponent rode the same steps";
        }
    }
}

// Where both bikes stand, exactly, when a ride has ended.
struct BikeStates {
    Vector3 player, playerVelocity, opponent;
    Quaternion playerTurn;
    bool operator==(const BikeStates&) const = default;
};

BikeStates rideInThisEngine(const records::Replay& replay) {
    Prefs::Scope fresh(PrefStore::openInMemory());
    harness::RideOptions options;
    options.replay = replay;
    harness::runRide(options);
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    const AIController* ai = AIController::instance.get();
    if (!bike || !bike->body) return {};
    return {bike->body->position(), bike->body->velocity(), ai && ai->body ? ai->body->position() : Vector3{},
            bike->body->rotation()};
}

std::string describe(const BikeStates& s) {
    auto v = [](Vector3 p) { return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z); };
    return "player " + v(s.player) + " moving " + v(s.playerVelocity) + ", opponent " + v(s.opponent);
}

// A ride depends on its own level and controls only: ridden again in the same engine (as the
// game's restart and rematch ride it), or after another level, it ends on the same bike states
// to the bit as in an engine of its own.
TEST_F(RaceStart, ARideDependsOnlyOnItsLevelAndControls) {
    for (int level : {2, 4}) {
        SCOPED_TRACE("versus/" + std::to_string(level));
        const records::Replay replay = shippedVersusRide(level);
        BikeStates alone;
        {
            Engine engine;
            alone = rideInThisEngine(replay);
        }
        ASSERT_GT(alone.opponent.x, 0) << describe(alone);
        {
            Engine engine;
            rideInThisEngine(replay);
            const BikeStates again = rideInThisEngine(replay);
            EXPECT_TRUE(again == alone) << "ridden twice: " << describe(again) << " against " << describe(alone);
        }
        {
            Engine engine;
            rideInThisEngine(records::loadReplay(scenes::assetsDir() + "/replays/desert/3.replay"));
            rideInThisEngine(shippedVersusRide(level == 2 ? 4 : 2));
            const BikeStates after = rideInThisEngine(replay);
            EXPECT_TRUE(after == alone) << "after other levels: " << describe(after) << " against " << describe(alone);
        }
    }
}

TEST_F(RaceStart, AStartALittleLateNoLongerLosesTheRookieTier) {
    // Before the count, the opponent rode the player's own bike and left on the first frame: a
    // throttle held from the first frame won by 0.06-0.10 s and a start 0.3 s late lost every
    // tier-0 level. Now a tier-0 race is decided on the track: the free bike ridden well beats
    // the tier's opponent by more than a late reaction costs.
    // The tier-0 levels ridden on the throttle held: versus 2 and 4 are ridden by a wheelie
    // started at its moment, which a late start shifts onto another one.
    const std::string count = "none " + std::to_string(RaceCountdown::kSecondsToGo);
    for (int level : {1, 3, 5}) {
        ASSERT_EQ(GameController1::versusTierOf(level - 1), 0);
        SCOPED_TRACE("versus/" + std::to_string(level));
        Prefs::Scope fresh(PrefStore::openInMemory());
        const harness::RideReport report = ride(versusRideStarting(level, count, 0.3f));
        ASSERT_EQ(report.outcome, "finished") << report.toJson();
        ASSERT_EQ(report.opponent.outcome, "finished") << report.toJson();
        EXPECT_LT(report.seconds, report.opponent.seconds) << report.toJson();
        EXPECT_GT(report.cash, 0) << "the prize is paid";
    }
}

}  // namespace
