/*
 * Rides the motorcycle over small test tracks with scripted or recorded input and checks how each
 * ride ends. An input script such as "throttle 3; brake 0.6" is a list of controls with seconds;
 * the harness builds the level, simulates it and returns a report with outcome, distance, flips
 * and joint gaps. The scene stays alive after the report, so the tests then reach the bike and the
 * race through their static instances and may run the engine further. Flip and failure totals
 * outlast a single ride, so tests either compare against a starting value or begin with fresh
 * preferences.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Text.h"
#include "menu/MainmenuController.h"
#include "race/GameController1.h"
#include "records/ReplayFile.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/readers/AssetFile.h"
#include "tests/ride/RideFixture.h"

using namespace engine;

namespace {

// Folds the Euler angle into a signed difference from upright before taking its size, so z = 350
// counts as a tilt of 10 degrees and not 350.
float tiltOf(const Motorcycle_Controller* bike) {
    return std::fabs(Mathf::deltaAngle(0, bike->body->transform()->eulerAngles().z));
}

class RideBike : public RideFixture {};

TEST_F(RideBike, ThrottleOnFlatGroundRidesForwardUpright) {
    const harness::RideReport r = ride("test/flat", "throttle 5");
    // A timeout means that the script ran out with neither a crash nor a finish, which is the good
    // outcome on a track without an end.
    EXPECT_EQ(r.outcome, "timeout");
    EXPECT_GT(r.distance, 30) << "five seconds of throttle should cover real ground";
    EXPECT_FALSE(r.sawNaN);
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    ASSERT_NE(bike, nullptr);
    EXPECT_LT(tiltOf(bike), 30) << "the bike stays on its wheels";
    EXPECT_GT(bike->body->velocity().x, 8);
    EXPECT_TRUE(bike->onGround);
}

TEST_F(RideBike, BrakeLocksTheRearWheel) {
    // The script ends with the brake still held, so the wheel is inspected while it is locked.
    ride("test/flat", "throttle 3; brake 0.6");
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(bike->rearWheel->freezeRotation());
    EXPECT_LT(bike->rearWheel->angularVelocity().magnitude(), 0.5f) << "a held brake stops the wheel turning";
    EXPECT_LT(tiltOf(bike), 45);
}

TEST_F(RideBike, HeldLeanInTheAirCountsAFlip) {
    struct Case {
        const char* lean;
        bool backFlip;
    } cases[] = {{"back", true}, {"forward", false}};
    for (const Case& c : cases) {
        // The profile's counters carry over from one case to the next, so each ride is judged by
        // the difference from here.
        const int back0 = GameController1::BackFlips();
        const int front0 = GameController1::FrontFlips();
        // For "back" this reads "throttle 3.6; throttle+back 1.6; none 2": a run-up to the kicker,
        // the lean held through the jump, then hands off for the landing.
        const std::string input = std::string("throttle 3.6; throttle+") + c.lean + " 1.6; none 2";
        const harness::RideReport r = ride("test/ramp", input);
        EXPECT_FALSE(r.sawNaN) << c.lean;
        if (c.backFlip) {
            EXPECT_GE(r.backFlips, 1) << "leaning back off the kicker turns a back flip";
            // The report and the profile must agree exactly, so that a flip is neither lost nor
            // counted twice.
            EXPECT_EQ(GameController1::BackFlips(), back0 + r.backFlips) << "counted into the profile";
        } else {
            EXPECT_GE(r.frontFlips, 1) << "leaning forward off the kicker turns a front flip";
            EXPECT_EQ(GameController1::FrontFlips(), front0 + r.frontFlips) << "counted into the profile";
        }
    }
}

TEST_F(RideBike, WallCrashLimpsTheRiderAndFailsTheLevel) {
    // The options are filled in by hand because the time simulated after the crash matters here.
    harness::RideOptions options;
    options.scene.level = "test/wall";
    options.input = records::parseInputScript("throttle 8");
    // Stops 0.1 s short of the fail sequence, so the state before it can be checked first.
    options.afterCrashSeconds = 1.4f;
    const harness::RideReport r = harness::runRide(options);
    ASSERT_EQ(r.outcome, "crashed");
    EXPECT_NE(r.crashCause.find("wall"), std::string::npos) << r.crashCause;
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(Motorcycle_Controller::crashed);
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    // References to destroyed joints read as false, so one joint still holding the rider would
    // make this fail.
    EXPECT_FALSE(bike->leftHand || bike->rightHand || bike->leftFoot || bike->rightFoot || bike->hips)
        << "the rider's grip joints are gone";
    GameController1* race = GameController1::instance.get();
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(race->crashtxt->enabled());
    EXPECT_EQ(race->crashtxt->text, "PRESS 'R' TO RESTART");

    // 1.4 s after the crash nothing has happened yet; the level-fail sequence runs at 1.5 s.
    MainmenuController menu;
    EXPECT_EQ(menu.TotalFail(), 0);
    EXPECT_FALSE(race->levelFail->activeSelf());
    // Goes from 1.4 s to 1.6 s after the crash, past the 1.5 s mark.
    engine_.runSeconds(0.2f, 0.02f);
    EXPECT_EQ(menu.TotalFail(), 1);
    EXPECT_TRUE(Debug::capturedContains("Failed 1"));
    EXPECT_TRUE(sdk::Analytics::wasSent("DT_lvl_1FL"));
    EXPECT_TRUE(race->levelFail->activeSelf());
    EXPECT_TRUE(race->inappPop->activeSelf());
    // This ride was lost by crashing in a level, not against an opponent, so the lose panel stays
    // closed.
    EXPECT_FALSE(race->youLose->activeSelf());

    // The rider falls: the pelvis, 1.16 m up while seated, lies on the ground.
    const Transform* pelvis = bike->transform()->find("rider/pelvis");
    ASSERT_NE(pelvis, nullptr);
    // A second after the fail panel it has come to rest.
    engine_.runSeconds(1.0f, 0.02f);
    // The limit is about half the seated height of 1.16 m, low enough that a rider still sitting
    // on the bike can't pass.
    EXPECT_LT(pelvis->position().y, 0.6f);
}

TEST_F(RideBike, CrashEndsWithThePanelOfTheRide) {
    // Each row sets the stage and whether a checkpoint was passed, and names the single panel that
    // may be open afterwards. Only the rows ending in "level failed" count a failure and send an
    // event; the same stage 1 does neither once a checkpoint has been passed.
    struct Case {
        const char* what;
        int stage;
        bool passedCheckpoint;
        const char* panel;
        int failures;
        const char* event;
    } cases[] = {
        {"versus: lose panel only", 3, false, "you lose", 0, nullptr},
        {"checkpoint passed: reset offer", 1, true, "reset panel", 0, nullptr},
        {"snow level: fail panel and event", 1, false, "level failed", 1, "SN_lvl_1FL"},
        {"ship level", 2, false, "level failed", 1, "Ship_lvl_1FL"},
    };
    for (const Case& c : cases) {
        // A new in-memory store for each row keeps the failure totals apart. Without it the ship
        // row would read 2 instead of 1.
        engine::Prefs::Scope fresh(engine::PrefStore::openInMemory());
        // Sent events are kept in a static list, so the previous row's event would otherwise be
        // counted again.
        sdk::Analytics::clearSentEvents();
        MainmenuController menu;
        menu.Stage(c.stage);
        harness::RideOptions options;
        options.scene.level = "test/wall";
        options.input = records::parseInputScript("throttle 8");
        // The race controller belongs to the scene, so the flag can only be set through this hook,
        // after the level is built and before the crash.
        options.afterBuild = [&] { GameController1::instance->isReset = c.passedCheckpoint; };
        const harness::RideReport r = harness::runRide(options);
        ASSERT_EQ(r.outcome, "crashed") << c.what;
        GameController1* race = GameController1::instance.get();
        // Checks all three panels, not just the expected one, so that a second panel opened by
        // mistake is noticed.
        for (const auto* panel : {&race->youLose, &race->resetPanel, &race->levelFail})
            EXPECT_EQ((*panel)->activeSelf(), (*panel)->name() == c.panel) << c.what << ": " << (*panel)->name();
        EXPECT_EQ(menu.TotalFail(), c.failures) << c.what;
        EXPECT_EQ(sdk::Analytics::sentEvents().size(), c.event ? 1u : 0u) << c.what;
        if (c.event) {
            EXPECT_TRUE(sdk::Analytics::wasSent(c.event)) << c.what;
        }
    }
}

TEST_F(RideBike, EveryFailureAddsOneToTheTotal) {
    ride("test/wall", "throttle 8");
    ride("test/wall", "throttle 8");
    // Both rides share one preference store, so the total must survive the rebuild of the scene
    // between them.
    EXPECT_EQ(MainmenuController{}.TotalFail(), 2);
}

TEST_F(RideBike, SixtySecondsOverBumpsStayFiniteAndJointsHold) {
    harness::RideOptions options;
    options.scene.level = "test/bumps";
    // The durations add up to exactly 60 seconds, the length checked below; keep that sum when
    // changing the script. It mixes throttle, brakes and leans so that the joints are loaded in
    // both directions.
    options.input = records::parseInputScript(
        "throttle 2.5; none 1; throttle+back 0.6; throttle 2; brake 0.8; throttle 3; throttle+forward 0.4; none 1.5; "
        "throttle 4; brake 1; throttle 3; none 2; throttle+back 1; throttle 4; none 3; throttle 6; brake 2; "
        "throttle 5; none 5; throttle 8; none 4.2");
    options.afterCrashSeconds = 60;  // a crash on the way must not cut the ride short
    const harness::RideReport r = harness::runRide(options);
    EXPECT_FALSE(r.sawNaN);
    EXPECT_GE(r.simulated, 60);
    // Looser than the five millimetres asked of the recorded rides further down: here it only has
    // to show that nothing comes apart.
    EXPECT_LT(r.maxJointGap, 0.05f) << "wheels stay on their axles";
}

// The shipped rides with the hardest landings: once opened wheels 11-12 mm off their axles.
TEST_F(RideBike, HardLandingsKeepEveryJointWithinFiveMillimetres) {
    for (const char* level : {"snow/2", "snow/9", "ship/9"}) {
        harness::RideOptions options;
        // The input comes from the recording; nothing else is set in the options.
        options.replay = records::loadReplay(scenes::assetsDir() + "/replays/" + level + ".replay");
        const harness::RideReport r = harness::runRide(options);
        // Set up after the ride because the message contains the report, so a failed check prints
        // the whole result.
        SCOPED_TRACE(std::string(level) + ": " + r.toJson());
        // Guards against an empty pass: a ride that broke off early would have small gaps simply
        // because it never landed.
        EXPECT_GT(r.seconds, 5) << "ridden long enough to land";
        EXPECT_LE(r.maxJointGap, 0.005f) << "wheels on their axles";
        EXPECT_LE(r.maxRiderJointGap, 0.005f) << "the rider's hinges";
    }
}

}  // namespace

namespace {

TEST_F(RideBike, ReachingTheFinishWinsTheRide) {
    const harness::RideReport r = ride("test/finish", "throttle 8");
    EXPECT_EQ(r.outcome, "finished");
    EXPECT_GT(r.distance, 45);
    // The ride must stop at the line, before the eight seconds of throttle have run out.
    EXPECT_LT(r.seconds, 8);
    // Winning takes the controls away just as a crash does, so the crash flag is checked
    // separately to tell the two apart.
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    GameController1* race = GameController1::instance.get();
    ASSERT_NE(race, nullptr);
    EXPECT_TRUE(race->wintxt->enabled());
    EXPECT_NE(race->wintxt->text.find("CONGRATULATIONS, YOU WON!"), std::string::npos);
    EXPECT_TRUE(engine::RenderSettings::current().fog) << "the snow environment switches the fog on";
}

}  // namespace

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/HingeJoint.h"

namespace {

TEST_F(RideBike, DroppedBikeSpringsOnItsForks) {
    // Half a second without input lets the bike settle on its springs, so the drop starts from
    // rest.
    ride("test/flat", "none 0.5");
    Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    ASSERT_NE(bike, nullptr);
    auto* fork = bike->frontFork->getComponent<ConfigurableJoint>();
    auto* swingarm = bike->rearFork->getComponent<HingeJoint>();
    ASSERT_NE(fork, nullptr);
    ASSERT_NE(swingarm, nullptr);
    // Lift the whole bike by its root: the bodies below go with it, then it falls.
    bike->transform()->setPosition(bike->transform()->position() + Vector3{0, 1.2f, 0});
    // The minimum starts far too high and the maximum far too low, so the first sample replaces
    // both.
    float forkMin = 1e9f, forkMax = -1e9f, armMin = 1e9f, armMax = -1e9f;
    // 150 ticks of 0.02 s are 3 seconds, enough for the fall, the landing and the springs coming
    // to rest.
    for (int i = 0; i < 150; ++i) {
        engine_.tick(0.02f);
        forkMin = std::min(forkMin, fork->currentOffset().y);
        forkMax = std::max(forkMax, fork->currentOffset().y);
        armMin = std::min(armMin, swingarm->angle());
        armMax = std::max(armMax, swingarm->angle());
    }
    EXPECT_GT(forkMax - forkMin, 0.02f) << "the front fork slides on landing";
    EXPECT_GT(armMax - armMin, 1.0f) << "the swingarm swings on landing (degrees)";
    EXPECT_FALSE(Motorcycle_Controller::crash) << "a 1.2 m drop on both wheels is no crash";
    EXPECT_LT(tiltOf(bike), 20);
    // Read after the loop, so this is the resting offset, whereas the range above covers the whole
    // movement.
    EXPECT_LT(std::fabs(fork->currentOffset().y), 0.06f) << "and it settles back near its rest length";
}

}  // namespace
