// The game pause: what something covering the game (an advert, a store sheet) holds still, what
// keeps running under it, and that everything goes on where it was.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PauseWhileShown.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Counts its lifecycle calls. The same class sits on the game's objects and on the overlay's, so
// the counts show which side a pause holds.
class Counter : public Component {
public:
    int starts = 0, updates = 0, lateUpdates = 0, fixedSteps = 0, calls = 0;
    int stage = 0;
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void FixedUpdate() override { ++fixedSteps; }
    // `stage` tells which wait the sequence has reached: 1 during the one-second wait, 2 during
    // the one-frame wait, 3 once it has run to its end.
    Sequence run() {
        stage = 1;
        co_await wait(1.0f);
        stage = 2;
        co_await nextFrame();
        stage = 3;
    }
};

class CoreGamePause : public ::testing::Test {
protected:
    void SetUp() override { Debug::setEcho(false); }
    Engine engine;
    // At this length each unpaused frame runs one fixed step, which is why 45 frames are later
    // expected to add exactly 45 steps.
    static constexpr float kFrame = 0.02f;
};

TEST_F(CoreGamePause, GameTimeStepsSequencesAndCallsStandStillAndGoOnWhereTheyWere) {
    Counter* game = GameObject::create("Game")->addComponent<Counter>();
    engine.runFrames(5, kFrame);
    game->startSequence("run", game->run());
    game->invoke("later", 0.5f, [game] { ++game->calls; });
    // 10 × 0.02 s leaves 0.8 s of the sequence's wait and 0.3 s of the delayed call.
    engine.runFrames(10, kFrame);  // 0.2 s into both
    const double time = Time::time();
    struct Counts {
        int updates, lateUpdates, fixedSteps;
    } const before{game->updates, game->lateUpdates, game->fixedSteps};

    GameObject* overlay = GameObject::create("Overlay");
    overlay->addComponent<PauseWhileShown>();
    Counter* shown = overlay->addComponent<Counter>();
    // 200 × 0.02 s is far more than either remainder, so a timer that kept running under the
    // overlay would have fired by the checks below.
    engine.runFrames(200, kFrame);  // four seconds under the overlay
    EXPECT_TRUE(engine.gamePaused());
    EXPECT_DOUBLE_EQ(Time::time(), time) << "game time stands still";
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the time scale keeps its value";
    EXPECT_EQ(game->updates, before.updates);
    EXPECT_EQ(game->lateUpdates, before.lateUpdates);
    EXPECT_EQ(game->fixedSteps, before.fixedSteps) << "no physics step runs";
    EXPECT_EQ(game->stage, 1) << "the sequence waits where it was";
    EXPECT_EQ(game->calls, 0) << "the delayed call waits too";
    EXPECT_EQ(shown->starts, 1);
    EXPECT_EQ(shown->updates, 200) << "the overlay itself runs";

    destroy(overlay);
    // The pause still holds for the whole of this frame: the checks below count 0.9 s and 45 steps
    // from the next 45 frames alone.
    engine.tick(kFrame);  // the overlay goes at the end of this frame
    EXPECT_FALSE(engine.gamePaused());
    // The 0.8 s left of the wait end within these 0.9 s, with frames to spare for the
    // `nextFrame()` that comes before stage 3.
    engine.runFrames(45, kFrame);  // 0.9 s: the sequence's wait ends, the call comes
    EXPECT_EQ(game->stage, 3);
    EXPECT_EQ(game->calls, 1);
    EXPECT_NEAR(Time::time(), time + 0.9, 1e-6) << "game time goes on from where it stopped";
    EXPECT_EQ(game->fixedSteps, before.fixedSteps + 45);
}

TEST_F(CoreGamePause, ComponentsMadeDuringThePauseStartWhenItEnds) {
    GameObject* overlay = GameObject::create("Overlay");
    overlay->addComponent<PauseWhileShown>();
    GameObject* child = GameObject::create("Button", overlay->transform());
    Counter* underOverlay = child->addComponent<Counter>();
    Counter* game = GameObject::create("Late")->addComponent<Counter>();
    engine.runFrames(3, kFrame);
    EXPECT_EQ(underOverlay->starts, 1) << "the overlay's children run with it";
    EXPECT_EQ(game->starts, 0);
    destroy(overlay);
    // In the first frame the overlay is still there and goes at its end. The second is the first
    // one the game object takes part in, hence one start and one update.
    engine.runFrames(2, kFrame);
    EXPECT_EQ(game->starts, 1);
    EXPECT_EQ(game->updates, 1);
}

TEST_F(CoreGamePause, PausesAreCountedAndAHiddenOverlayLetsGo) {
    GameObject* advert = GameObject::create("Advert");
    advert->addComponent<PauseWhileShown>();
    GameObject* sheet = GameObject::create("Sheet");
    sheet->addComponent<PauseWhileShown>();
    engine.tick(kFrame);
    destroy(advert);
    // The advert's pause is released at the end of this frame, taking the count from two to one.
    engine.tick(kFrame);
    EXPECT_TRUE(engine.gamePaused()) << "one overlay still covers the game";
    // Hiding and showing change the pause at once; no frame runs between these calls and their
    // checks.
    sheet->setActive(false);
    EXPECT_FALSE(engine.gamePaused()) << "a hidden overlay no longer pauses";
    sheet->setActive(true);
    EXPECT_TRUE(engine.gamePaused());
    destroyImmediate(sheet);
    EXPECT_FALSE(engine.gamePaused());
    // The count is zero here. If this call took it to -1, the `pauseGame()` below would only bring
    // it back to 0 and the game would not be paused.
    engine.resumeGame();  // an extra resume does not go below zero
    engine.pauseGame();
    EXPECT_TRUE(engine.gamePaused());
    engine.resumeGame();
    EXPECT_FALSE(engine.gamePaused());
}

}  // namespace
