/*
 * Checks what a touch of the rider's body does to the race, and how keys, touches and tilt reach
 * the bike. Most tests skip the physics and hand a tagged collider straight to one body part: a
 * "Finish" tag wins, a "Checkpoint" tag is ignored, and the other tags used here crash the bike.
 * The order of contacts matters, because a finish after a crash no longer counts, while a crash
 * after a win still makes the rider limp. The crash flag is raised within the contact itself, but
 * the bike acts on it in a later frame, so tests run a few frames before looking at the rider.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "race/GameController1.h"
#include "ride/BodyTrigger.h"
#include "ride/Checkpoint.h"
#include "ride/Motorcycle_Controller.h"
#include "tests/ride/RideFixture.h"

using namespace engine;

namespace {

// The real bike standing at the start of the flat test track; contacts are handed to one of
// the rider's body parts directly.
class RideContact : public RideFixture {
protected:
    // A tenth of a second without input is just enough to build the scene and start its
    // components. The pointers kept here are valid only until a scene is reloaded.
    void SetUp() override {
        ride("test/flat", "none 0.1");
        bike = Motorcycle_Controller::instance.get();
        ASSERT_NE(bike, nullptr);
        part = bike->gameObject()->getComponentInChildren<BodyTrigger>();
        ASSERT_NE(part, nullptr);
        race = GameController1::instance.get();
        ASSERT_NE(race, nullptr);
    }
    // Makes a trigger box with the given tag and parks it 50 units below the track, so that the
    // physics never brings it into contact and the only touch is the one a test hands over.
    Collider* thing(const char* name, const char* tag) {
        GameObject* o = GameObject::create(name);
        o->setTag(tag);
        auto* c = o->addComponent<BoxCollider>();
        c->setIsTrigger(true);
        o->transform()->setPosition({0, -50, 0});
        return c;
    }
    Motorcycle_Controller* bike = nullptr;
    BodyTrigger* part = nullptr;
    GameController1* race = nullptr;
};

TEST_F(RideContact, FinishBeforeACrashWins) {
    EXPECT_FALSE(race->wintxt->enabled()) << "hidden at start";
    part->OnTriggerEnter(thing("finish line", "Finish"));
    EXPECT_TRUE(BodyTrigger::finish);
    EXPECT_FALSE(Motorcycle_Controller::isControllable);
    EXPECT_FALSE(Motorcycle_Controller::crash);
    // Locking the rear wheel is what brings the bike to a stop after the line.
    EXPECT_TRUE(bike->rearWheel->freezeRotation());
    EXPECT_TRUE(race->wintxt->enabled());
    // "Gameplay" is the last scene of the build, so the text offers the first level.
    EXPECT_EQ(race->wintxt->text,
              "CONGRATULATIONS, YOU WON! \n YOUR SCORE IS: 0\n\n PRESS SPACE TO PLAY FIRST LEVEL");
    EXPECT_FALSE(part->nextLevel);
}

TEST_F(RideContact, WinTextOffersTheNextLevelWhenThereIsOne) {
    // Appending a scene behind "Gameplay" gives the race a next level, which changes the end of
    // the win text.
    SceneManager::addToBuild("After", [] {});
    bike->forMobile = true;
    part->OnTriggerEnter(thing("finish line", "Finish"));
    EXPECT_TRUE(part->nextLevel);
    EXPECT_EQ(race->wintxt->text, "CONGRATULATIONS, YOU WON! \n YOUR SCORE IS: 0\n\n TAP ON SCREEN FOR NEXT LEVEL");
}

TEST_F(RideContact, AfterTheWinATapLeavesButATapOnAButtonBelongsToTheButton) {
    part->OnTriggerEnter(thing("finish line", "Finish"));
    // Kept to notice a change of scene: another race controller in the static instance means that
    // the race was left.
    GameController1* before = race;
    auto& ui = Engine::current().subsystem<UiSystem>();
    const Vector2 gas = ui.screenCenterOf(GameObject::find("throttle")->getComponent<RectTransform>());
    // Makes sure that the point really is on a button; otherwise the first half of the test would
    // prove nothing.
    ASSERT_TRUE(ui.isPointerOverUi(gas));
    Input::system().touchBegin(0, gas);
    // The finger stays down for two frames so that the game can see the press before it is lifted.
    engine_.runFrames(2, 0.02f);
    Input::system().touchEnd(0);
    engine_.runFrames(2, 0.02f);
    EXPECT_EQ(GameController1::instance.get(), before) << "pressing a button does not leave the race";

    const Vector2 sky = ui.screenSize() * 0.5f;
    ASSERT_FALSE(ui.isPointerOverUi(sky));
    Input::system().touchBegin(0, sky);
    engine_.runFrames(2, 0.02f);
    EXPECT_NE(GameController1::instance.get(), before) << "a tap on the screen goes on to the next scene";
}

TEST_F(RideContact, CheckpointNeverCrashesNorWins) {
    part->OnTriggerEnter(thing("gate", "Checkpoint"));
    EXPECT_FALSE(Motorcycle_Controller::crash);
    EXPECT_FALSE(BodyTrigger::finish);
    EXPECT_FALSE(race->crashtxt->enabled());
}

TEST_F(RideContact, CrashTextFollowsModeAndCheckpoint) {
    struct Case {
        bool mobile;
        bool checkpoint;
        const char* text;
    } cases[] = {
        {true, true, "TAP ON SCREEN TO GO TO LAST CHECKPOINT \n TAP ON SCREEN WITH 2 FINGERS TO RESTART"},
        {true, false, "TAP ON SCREEN WITH 2 FINGERS TO RESTART"},
        {false, true, "PRESS 'C' TO GO TO LAST CHECKPOINT \n PRESS 'R' TO RESTART"},
        {false, false, "PRESS 'R' TO RESTART"},
    };
    GameObject* gate = GameObject::create("gate");
    for (const Case& c : cases) {
        // Clears the crash of the row before, so that each contact is again a first crash and
        // writes its own text.
        Motorcycle_Controller::crash = false;
        bike->forMobile = c.mobile;
        // The last checkpoint is static and null means that none was passed. The final row sets it
        // to null, so nothing points at the gate once the test is over.
        Checkpoint::lastPoint = c.checkpoint ? gate->transform() : nullptr;
        part->OnTriggerEnter(thing("rock", "Untagged"));
        EXPECT_TRUE(Motorcycle_Controller::crash);
        EXPECT_EQ(race->crashtxt->text, c.text);
    }
}

TEST_F(RideContact, FinishAfterACrashDoesNothing) {
    part->OnTriggerEnter(thing("rock", "Ground"));
    ASSERT_TRUE(Motorcycle_Controller::crash);
    part->OnTriggerEnter(thing("finish line", "Finish"));
    EXPECT_FALSE(BodyTrigger::finish);
    EXPECT_FALSE(race->wintxt->enabled());
}

TEST_F(RideContact, TouchAfterTheWinGoesLimpWithoutCrashText) {
    part->OnTriggerEnter(thing("finish line", "Finish"));
    part->OnTriggerEnter(thing("rock", "Ground"));
    EXPECT_TRUE(Motorcycle_Controller::crash);
    EXPECT_FALSE(race->crashtxt->enabled());
    // The contact only raised the crash flag; the bike needs a frame of its own to drop the
    // rider's joints.
    engine_.runFrames(2);
    EXPECT_TRUE(Motorcycle_Controller::crashed) << "the bike still turns the touch into a limp rider";
    EXPECT_FALSE(bike->hips);
    EXPECT_TRUE(race->wintxt->enabled()) << "the win text stays";
}

TEST_F(RideContact, RestartKeyReloadsOnlyAfterACrash) {
    // A Ref turns false when its object is destroyed, which the raw pointer can't show after a
    // reload.
    const Ref<Motorcycle_Controller> first(bike);
    Input::system().keyDown(KeyCode::R);
    engine_.runFrames(2);
    EXPECT_TRUE(first) << "R does nothing while riding";
    // The key has to be released first, otherwise the second keyDown would not be a new press.
    Input::system().keyUp(KeyCode::R);
    part->OnTriggerEnter(thing("rock", "Ground"));
    engine_.runFrames(2);
    Input::system().keyDown(KeyCode::R);
    engine_.runFrames(3);
    ASSERT_NE(Motorcycle_Controller::instance.get(), nullptr);
    EXPECT_FALSE(first) << "the scene was reloaded: the crashed bike is gone";
    // The flag is static, so it would survive the reload and leave the new bike crashed unless the
    // scene start cleared it.
    EXPECT_FALSE(Motorcycle_Controller::crashed);
}

// A flip is armed when a frame's angle lies strictly between 210 and 220, and counted by the side
// on which the bike leaves: up to 330 is a back flip, down to 20 a front flip. The side it came
// from doesn't matter, as the fourth row shows. Going from 200 to 230 in one frame misses the
// window and counts nothing. Counting disarms, so 215, 330, 340, 350, 10 is one back flip and no
// front flip.
TEST_F(RideContact, FlipRuleTable) {
    struct Case {
        const char* what;
        std::vector<float> angles;
        int back, front;
    } cases[] = {
        {"lean back through the window", {10, 120, 215, 280, 330, 5}, 1, 0},
        {"lean forward through the window", {350, 300, 215, 100, 20}, 0, 1},
        {"window skipped between frames", {10, 200, 230, 330, 20}, 0, 0},
        {"armed then turned back counts the other kind", {180, 215, 180, 100, 25}, 0, 1},
        {"bounds are strict", {210, 330, 220, 20}, 0, 0},
        {"one flip per arming", {215, 330, 340, 350, 10}, 1, 0},
    };
    for (const Case& c : cases) {
        // Disarms the detector, since a row may leave it armed and the next would then count a
        // flip too many.
        bike->flip = false;
        const int back0 = GameController1::BackFlips(), front0 = GameController1::FrontFlips();
        for (float z : c.angles) bike->detectFlip(z);
        EXPECT_EQ(GameController1::BackFlips() - back0, c.back) << c.what;
        EXPECT_EQ(GameController1::FrontFlips() - front0, c.front) << c.what;
    }
}

TEST_F(RideContact, FlipEmitsOneParticleFromItsBurst) {
    ParticleSystem* burst = GameObject::find("backflip particle")->getComponent<ParticleSystem>();
    const int before = burst->particleCount();
    // 215 arms the flip and 330 completes it. No frame runs before the count is read, so no
    // particle can expire in between.
    for (float z : {215.0f, 330.0f}) bike->detectFlip(z);
    EXPECT_EQ(burst->particleCount(), before + 1);
}

}  // namespace

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace {

TEST_F(RideContact, HoldingTheOnScreenGasButtonDrivesTheBike) {
    GameObject* gas = GameObject::find("throttle");
    ASSERT_NE(gas, nullptr);
    UiSystem& ui = Engine::current().subsystem<UiSystem>();
    // Asks the UI where the button is rather than using fixed coordinates, so that the test
    // survives a change of layout.
    const Vector2 at = ui.screenCenterOf(gas->getComponent<RectTransform>());
    const float x0 = bike->body->position().x;
    Input::system().touchBegin(5, at);
    engine_.runSeconds(2.0f, 0.02f);
    EXPECT_EQ(CrossPlatformInput::getAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(bike->accelerate);
    EXPECT_GT(bike->body->position().x - x0, 5) << "the bike rides while the button is held";
    // Must be the same finger number as in touchBegin, otherwise the button would stay held.
    Input::system().touchEnd(5);
    engine_.runFrames(3, 0.02f);
    EXPECT_EQ(CrossPlatformInput::getAxisRaw("Vertical"), 0.0f) << "letting go releases the axis";
    EXPECT_FALSE(bike->accelerate);
}

}  // namespace

namespace {

TEST_F(RideContact, EnginePitchStaysInItsRange) {
    Input::system().joystickButtonDown(1, 2);
    // Both start outside the range of 0.5 to 1.8, on the wrong side, so the first sample replaces
    // them.
    float lo = 10, hi = -10;
    for (int i = 0; i < 200; ++i) {
        engine_.tick(0.02f);
        lo = std::min(lo, bike->pitch);
        hi = std::max(hi, bike->pitch);
        ASSERT_FLOAT_EQ(bike->audioSource->pitch(), bike->pitch) << "the engine sound follows the pitch";
    }
    Input::system().joystickButtonUp(1, 2);
    // Two seconds without throttle, long enough for the pitch to sink all the way to its lower
    // limit.
    engine_.runFrames(100, 0.02f);
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 1.8f);
    EXPECT_GT(hi, 1.0f) << "throttle revs the engine up";
    EXPECT_FLOAT_EQ(bike->pitch, 0.5f) << "and it falls back to idle";
}

TEST_F(RideContact, TouchScreenModeWithoutTiltGivesNoInput) {
    bike->forMobile = true;
    bike->usingAccelerometer = false;
    // Arrow key, joystick button and touch are all held together and never released, so the checks
    // after the tilt also show that none of them adds throttle.
    Input::system().keyDown(KeyCode::UpArrow);
    Input::system().joystickButtonDown(1, 2);
    Input::system().touchBegin(1, {100, 100});
    engine_.runFrames(5, 0.02f);
    EXPECT_FALSE(bike->accelerate || bike->brake || bike->left || bike->right || bike->leftORright);
    bike->usingAccelerometer = true;
    Input::system().setAcceleration({0.3f, 0, -1});
    engine_.runFrames(2, 0.02f);
    EXPECT_TRUE(bike->left) << "tilt steers the lean";
    EXPECT_TRUE(bike->leftORright);
    EXPECT_FALSE(bike->accelerate) << "touches never throttle in this mode";
}

TEST_F(RideContact, SpeedChangeKeepsTheWheelSpinCapFromTheStart) {
    EXPECT_FLOAT_EQ(bike->rearWheel->maxAngularVelocity(), 60);
    EXPECT_FLOAT_EQ(bike->frontWheel->maxAngularVelocity(), 60);
    // The cap was taken from the speed when the bike started; a later change must not raise the
    // 60.
    bike->speed = 120;
    engine_.runFrames(3, 0.02f);
    EXPECT_FLOAT_EQ(bike->rearWheel->maxAngularVelocity(), 60);
}

}  // namespace
