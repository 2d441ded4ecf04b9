/*
 * Sends the opponent's bike through trigger volumes and checks what they do to its drive, its body
 * and the outcome of the race. volumeAt writes a volume as JSON and build turns it into a scene
 * object; the bike then usually rides into it on held throttle, though one test calls the trigger
 * handlers directly. The finish tests depend on the player flag of LevelComplete, which decides
 * whether the opponent's arrival counts as a win. The tests share the race object, the static
 * AIController instance and the captured log, so loops over several cases reset what the previous
 * case left behind.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "race/LevelComplete.h"
#include "ride/HandleAI.h"
#include "ride/NormalAI.h"
#include "ride/StopAI.h"
#include "scenes/art/SynthClips.h"
#include "scenes/builders/LevelBuilder.h"
#include "tests/ai/AIOpponentFixture.h"

using namespace engine;

namespace {

// extra is pasted in just before the closing brace, so it must be empty or start with a comma, as
// in `, "angularDrag": 3`; otherwise the JSON is malformed.
std::string volumeAt(const std::string& type, float x, const std::string& extra = "") {
    return R"({"type": ")" + type + R"(", "center": [)" + std::to_string(x) + R"(, 1.5], "size": [1, 3])" + extra + "}";
}

struct AISpeedCase {
    const char* type;
    float speed;
};

class AIVolumeSpeed : public AIOpponentFixture, public ::testing::WithParamInterface<AISpeedCase> {};

TEST_P(AIVolumeSpeed, RidingThroughSetsTheOpponentsDrive) {
    buildTrack();
    addOpponent(0);
    build(volumeAt(GetParam().type, 6));
    // One step runs before the speed is overwritten, so that the controller's start-up cannot
    // replace the 50 afterwards.
    engine_.tick(kStep);
    ai()->speed = 50;  // a value no volume sets
    // x 9 is well past the volume at x 6, so by then the bike has entered it and left it, and the
    // speed checked is the one that remains.
    ASSERT_TRUE(runUntil([&] { return opponentX() > 9; }, 8));
    EXPECT_FLOAT_EQ(ai()->speed, GetParam().speed);
}

INSTANTIATE_TEST_SUITE_P(EachVolume, AIVolumeSpeed,
                         ::testing::Values(AISpeedCase{"AIIncreaseSpeed", 60}, AISpeedCase{"AIDecreaseSpeed", 40},
                                           AISpeedCase{"HandleAI", 40}, AISpeedCase{"NormalAI", 40}),
                         [](const auto& info) { return std::string(info.param.type); });

class AIVolumes : public AIOpponentFixture {};

TEST_F(AIVolumes, EachFamilyAnswersOnlyToItsOwnBike) {
    buildTrack();
    addBike(0);
    addOpponent(0);
    // Both bikes cross both volumes. The opponent meets IncreaseSpeed first and AIDecreaseSpeed
    // second, so its final 40 would hide an effect of the first; the count of gravity lines is
    // what shows that the player's volume ignored it.
    build(volumeAt("IncreaseSpeed", 6));
    build(volumeAt("AIDecreaseSpeed", 8));
    throttle(true);
    ASSERT_TRUE(runUntil([&] { return bodyX() > 11 && opponentX() > 11; }, 10));
    EXPECT_FLOAT_EQ(controller()->speed, 90) << "the opponent's volume left the player alone";
    EXPECT_FLOAT_EQ(ai()->speed, 40);
    int gravityLines = 0;
    // The comparison adds 1 for a line that contains the word and 0 otherwise, so a line counts
    // once however often it says it.
    for (const std::string& line : Debug::captured()) gravityLines += line.find("gravity") != std::string::npos;
    EXPECT_EQ(gravityLines, 1) << "the opponent passing set off nothing of the player's";
}

TEST_F(AIVolumes, HandleAIThenNormalAIGiveBackTheLocksOnlyWhenRotationWasLocked) {
    buildTrack();
    addOpponent(0);
    engine_.tick(kStep);
    Rigidbody* body = race->aiBody->getComponent<Rigidbody>();
    Collider* part = body->getComponent<Collider>();
    // Both cases start from these constraints. The second case would otherwise inherit whatever
    // the first left on the same body.
    const unsigned before = body->constraints();
    struct Case {
        bool dontRot;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dontRot ? "dontRot" : "rotation free");
        body->setConstraints(before);
        auto* handle = build(volumeAt("HandleAI", 30, std::string(R"(, "angularDrag": 3, "drag": 0.4, "dontRot": )") +
                                                         (c.dontRot ? "true" : "false")))
                           ->getComponent<HandleAI>();
        // Enter and exit are called by hand, so no physics step is needed. The checks follow the
        // exit, which shows that the new drag and locks stay on after the bike has left the
        // volume.
        handle->OnTriggerEnter(part);
        handle->OnTriggerExit(part);
        EXPECT_EQ(handle->origonal, before);
        EXPECT_EQ(body->freezeRotation(), c.dontRot);
        EXPECT_FLOAT_EQ(body->angularDrag(), 3);
        EXPECT_FLOAT_EQ(body->drag(), 0.4f);
        // An extra lock serves as a marker for whether NormalAI writes the constraints. With
        // dontRot true they return to the saved value and the marker disappears; with dontRot
        // false they are left alone and the marker survives.
        body->setConstraints(before | RigidbodyConstraints::FreezePositionY);
        auto* normal = build(volumeAt("NormalAI", 40, R"(, "angularDrag": 0.05, "drag": 0)"))->getComponent<NormalAI>();
        normal->OnTriggerEnter(part);
        normal->OnTriggerExit(part);
        EXPECT_EQ(body->constraints(), c.dontRot ? before : (before | RigidbodyConstraints::FreezePositionY));
        EXPECT_FLOAT_EQ(ai()->speed, 40) << "40, not the full 60";
        EXPECT_FLOAT_EQ(body->drag(), 0);
        EXPECT_EQ(Debug::capturedContains("Normal AI Bike "), c.dontRot);
        // Without this the second case, which expects no "Normal AI Bike " line, would find the
        // one logged by the first.
        Debug::clearCapture();
    }
}

// The versus finish: the opponent's stop volume at x 20, with the race screen's lose parts.
class StopAIOutcome : public AIOpponentFixture {
protected:
    // The lose parts start in the opposite state to the one the sequence leaves: the sound silent
    // with play-on-awake off, the panel hidden. A change can then only come from the finish. The
    // opponent is added last, when the race and its stop volume are ready for it.
    void SetUp() override {
        buildTrack();
        lose = GameObject::create("lose sound")->addComponent<AudioSource>();
        lose->setClip(scenes::SynthClips::hit());
        lose->setPlayOnAwake(false);
        race->gameLose = lose;
        race->controlPanel = GameObject::create("controls");
        race->youLose = GameObject::create("you lose");
        race->youLose->setActive(false);
        finish = GameObject::create("finish")->addComponent<LevelComplete>();
        stop = build(volumeAt("StopAI", 20))->getComponent<StopAI>();
        addOpponent(0);
    }
    AudioSource* lose = nullptr;
    LevelComplete* finish = nullptr;
    StopAI* stop = nullptr;
};

TEST_F(StopAIOutcome, OpponentFirstWinsAndRunsTheLoseSequence) {
    EXPECT_FALSE(StopAI::opponentStoppedFirst()) << "not before it arrives";
    // The run ends as soon as the arrival is logged, so the checks down to the drag see the state
    // at the moment of arrival, before any delayed step.
    ASSERT_TRUE(runUntil([&] { return Debug::capturedContains("AI Reached"); }, 10)) << "held throttle reaches the stop";
    EXPECT_TRUE(stop->stop);
    EXPECT_TRUE(StopAI::opponentStoppedFirst()) << "the finish line reads the opponent's win";
    EXPECT_TRUE(Debug::capturedContains("AI Win"));
    EXPECT_FALSE(finish->player);
    EXPECT_TRUE(lose->isPlaying()) << "the lose sound at once";
    EXPECT_FALSE(ai()->accelerate);
    EXPECT_TRUE(ai()->brake);
    EXPECT_FLOAT_EQ(ai()->speed, 0);
    EXPECT_FLOAT_EQ(ai()->body->drag(), 10);
    // The four runs add up to 0.9, 1.1, 2.4 and 2.6 s after arrival, so each delay is caught
    // between a check 0.1 s before it and one 0.1 s after it.
    run(0.9f);
    EXPECT_TRUE(race->controlPanel->activeSelf());
    run(0.2f);
    EXPECT_FALSE(race->controlPanel->activeSelf()) << "controls hidden after 1 s";
    run(1.3f);
    EXPECT_FALSE(race->youLose->activeSelf());
    run(0.2f);
    EXPECT_TRUE(race->youLose->activeSelf()) << "lose panel after 2.5 s";
    EXPECT_LT(ai()->body->velocity().magnitude(), 0.5f) << "drag 10 brought it to rest";
    EXPECT_FALSE(ai()->rearWheel->freezeRotation()) << "the brake flag does nothing once the step is skipped";
    int reached = 0;
    // Compares the whole line, and only after 2.6 s, so late entries by other parts of the bike
    // would be counted too.
    for (const std::string& line : Debug::captured()) reached += line == "AI Reached";
    EXPECT_EQ(reached, 1) << "one arrival, though five parts enter";
}

TEST_F(StopAIOutcome, PlayerFirstOnlyStopsTheOpponent) {
    finish->player = true;  // the player crossed the line already
    ASSERT_TRUE(runUntil([&] { return Debug::capturedContains("AI Reached"); }, 10));
    // stop->stop records the opponent's win, not that it halted: it stays false here although the
    // throttle is released and the bike comes to rest.
    EXPECT_FALSE(stop->stop);
    EXPECT_FALSE(StopAI::opponentStoppedFirst());
    EXPECT_TRUE(Debug::capturedContains("Player Win"));
    EXPECT_FALSE(Debug::capturedContains("AI Win"));
    EXPECT_TRUE(finish->player);
    EXPECT_FALSE(ai()->accelerate);
    // Three seconds is longer than the 2.5 s delay of the lose panel, so a lose sequence started
    // by mistake would have shown itself by now.
    run(3);
    EXPECT_FALSE(lose->isPlaying());
    EXPECT_TRUE(race->controlPanel->activeSelf()) << "nothing else changes";
    EXPECT_FALSE(race->youLose->activeSelf());
    EXPECT_LT(ai()->body->velocity().magnitude(), 0.5f);
}

class AIOpponentTrack : public AIOpponentFixture {};

// Held throttle with no lean takes the opponent over the flat and over the kicker. (On the bumps
// track it loops over at the first log at 16 m/s, as the player's bike does on throttle alone.)
TEST_F(AIOpponentTrack, HeldThrottleAloneFinishesTheTestTracks) {
    struct Case {
        const char* level;
        float stopX;
        float limit;
    } cases[] = {{"test/flat", 150, 25}, {"test/ramp", 120, 25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The race object is made by hand because the level comes from buildLevel here, and
        // addOpponent writes to race.
        race = GameObject::create("GameController")->addComponent<GameController1>();
        level = scenes::buildLevel(c.level);
        auto* stop = build(volumeAt("StopAI", c.stopX))->getComponent<StopAI>();
        addOpponent(level->transform()->getChild(0)->position().x);
        float seconds = 0;
        const bool arrived = runUntil(
            [&] {
                // Adds one step per call of the condition. The sum is used only in the printed
                // measurement; what fails a stuck ride is the limit passed to runUntil.
                seconds += kStep;
                return stop->stop;
            },
            c.limit);
        EXPECT_TRUE(arrived) << "stuck at x " << opponentX();
        EXPECT_FALSE(ai()->accelerate) << "stopped at its stop volume";
        std::printf("[ measured ] %s: the opponent reached x %.0f in %.2f s\n", c.level, c.stopX, seconds);
        // Both tracks run within one test, so the first scene has to go before the second is
        // built.
        for (GameObject* o : GameObject::allLoaded(true))
            if (!o->transform()->parent()) destroyImmediate(o);
        Debug::clearCapture();
    }
}

}  // namespace
