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

harness::RideReport ride(int level, const std::string& bike, const std::string& input) {
    harness::RideOptions options;
    options.scene.level = "versus/" + std::to_string(level);
    options.scene.bike = bike;
    options.input = records::parseInputScript(input);
    return harness::runRide(options);
}

// Each shipped versus level with a store bike that rides it on the throttle (the free bike, or
// on versus 7, which the free bike only gets through with a lean, the next one up).
struct Race {
    int level;
    const char* bike;
};
const Race kRaces[] = {{1, "cub"}, {2, "cub"}, {3, "cub"}, {4, "cub"}, {5, "cub"}, {7, "enduro"}};

TEST_F(RaceStart, ControlsBeforeGoChangeNothing) {
    const std::string onGo = "none " + std::to_string(RaceCountdown::kSecondsToGo) + "; throttle 22";
    const char* early[] = {"throttle 25", "brake+forward 1.2; throttle+back 1; back 0.8; throttle 22"};
    for (const Race& r : kRaces) {
        SCOPED_TRACE("versus/" + std::to_string(r.level) + " on " + r.bike);
        Prefs::Scope fresh(PrefStore::openInMemory());
        const harness::RideReport pressedOnGo = ride(r.level, r.bike, onGo);
        ASSERT_EQ(pressedOnGo.outcome, "finished") << pressedOnGo.toJson();
        ASSERT_EQ(pressedOnGo.opponent.outcome, "finished") << pressedOnGo.toJson();
        for (const char* input : early) {
            Prefs::Scope again(PrefStore::openInMemory());
            const harness::RideReport pressedEarly = ride(r.level, r.bike, input);
            // The same ride to the step: the race and the opponent went exactly as before.
            EXPECT_EQ(pressedEarly.toJson(), pressedOnGo.toJson()) << input;
        }
    }
}

TEST_F(RaceStart, AStartALittleLateNoLongerLosesTheRookieTier) {
    // Before the count, the opponent rode the player's own bike and left on the first frame: a
    // throttle held from the first frame won by 0.06-0.10 s and a start 0.3 s late lost every
    // tier-0 level. Now the tier's opponent is beaten by the free bike's throttle by more than
    // a late reaction costs.
    const std::string late = "none " + std::to_string(RaceCountdown::kSecondsToGo + 0.3f) + "; throttle 22";
    for (const Race& r : kRaces) {
        if (GameController1::versusTierOf(r.level - 1) != 0) continue;
        SCOPED_TRACE("versus/" + std::to_string(r.level));
        Prefs::Scope fresh(PrefStore::openInMemory());
        const harness::RideReport report = ride(r.level, r.bike, late);
        ASSERT_EQ(report.outcome, "finished") << report.toJson();
        ASSERT_EQ(report.opponent.outcome, "finished") << report.toJson();
        EXPECT_LT(report.seconds, report.opponent.seconds) << report.toJson();
        EXPECT_GT(report.cash, 0) << "the prize is paid";
    }
}

}  // namespace
