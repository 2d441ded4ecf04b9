/*
 * Drives coroutine sequences and delayed calls on components by ticking an Engine by hand, so that
 * game time moves only as far as each test says. A component records how far its sequence got, and
 * the tests read that after a chosen number of frames. Time scale is static state: setting it to 0
 * lets frames pass while game time stands still.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Its sequence passes through three kinds of wait in turn: game time, one frame, and a condition.
// stage is raised after each, so its value tells which wait is holding the sequence.
class Waiter : public Component {
public:
    int stage = 0;
    bool flag = false;
    int repeats = 0;
    Sequence run() {
        stage = 1;
        co_await wait(1.5f);
        stage = 2;
        co_await nextFrame();
        stage = 3;
        // The condition reads flag through this, so the component has to outlive the wait.
        co_await until([this] { return flag; });
        stage = 4;
    }
};

class CoreSequenceTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::setEcho(false); }
    Engine engine;
    Waiter* make() { return GameObject::create("w")->addComponent<Waiter>(); }
};

TEST_F(CoreSequenceTest, WaitsCountGameTimeAndStallAtTimeScaleZero) {
    Waiter* w = make();
    engine.tick(0.1f);
    w->startSequence("run", w->run());
    EXPECT_EQ(w->stage, 1) << "a sequence runs to its first wait when started";
    engine.runFrames(10, 0.1f);  // t = 1.1 s after start
    EXPECT_EQ(w->stage, 1);
    Time::setTimeScale(0);
    engine.runFrames(100, 0.1f);
    EXPECT_EQ(w->stage, 1) << "paused game time holds the wait";
    Time::setTimeScale(1);
    // Ten frames before the pause and five now make 1.5 s of game time, as the paused frames added
    // none. The stage is 2 and not yet 3 because nextFrame() resumes only in a later tick.
    engine.runFrames(5, 0.1f);
    EXPECT_EQ(w->stage, 2);
    engine.tick(0.1f);
    EXPECT_EQ(w->stage, 3);
    engine.runFrames(3, 0.1f);
    EXPECT_EQ(w->stage, 3);
    w->flag = true;
    engine.tick(0.1f);
    EXPECT_EQ(w->stage, 4);
    EXPECT_FALSE(w->isSequenceRunning("run"));
}

TEST_F(CoreSequenceTest, StoppingByNameAndByDeactivation) {
    Waiter* a = make();
    a->startSequence("run", a->run());
    EXPECT_TRUE(a->isSequenceRunning("run"));
    a->stopSequence("run");
    engine.runSeconds(2.0f);
    EXPECT_EQ(a->stage, 1);

    Waiter* b = make();
    b->startSequence("run", b->run());
    b->gameObject()->setActive(false);
    // Reactivating the object does not resume the sequence: two seconds would be enough to pass
    // the 1.5 s wait, yet stage stays 1.
    b->gameObject()->setActive(true);
    engine.runSeconds(2.0f);
    EXPECT_EQ(b->stage, 1) << "deactivating the owner stops its sequences";

    Waiter* c = make();
    c->startSequence("run", c->run());
    destroy(c->gameObject());
    engine.runSeconds(2.0f);  // must not touch the destroyed component
}

TEST_F(CoreSequenceTest, DelayedAndRepeatingCalls) {
    Waiter* w = make();
    int once = 0;
    // The callbacks capture locals by reference, so they may run only while this test body does.
    w->invoke("once", 0.5f, [&] { ++once; });
    w->invokeRepeating("tick", 0.0f, 0.25f, [&] { ++w->repeats; });
    EXPECT_TRUE(w->isInvoking("once"));
    engine.runSeconds(1.0f, 0.05f);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(w->isInvoking("once"));
    EXPECT_EQ(w->repeats, 5);  // at 0.05 (first frame), 0.25, 0.5, 0.75, 1.0
    w->cancelInvoke("tick");
    engine.runSeconds(1.0f, 0.05f);
    EXPECT_EQ(w->repeats, 5);
    Time::setTimeScale(0);
    // The delay is far shorter than the second of frames that follows, so only the halted game
    // time can keep it from firing.
    w->invoke("paused", 0.1f, [&] { ++once; });
    engine.runSeconds(1.0f, 0.05f);
    EXPECT_EQ(once, 1) << "delayed calls count game time";
}

}  // namespace

namespace {
class SharedWaiter : public Component {
public:
    bool resumed = false;
    Sequence run(std::shared_ptr<bool> ready) {
        auto isReady = [ready] { return *ready; };  // an owning condition is named first
        co_await until(isReady);
        resumed = true;
    }
};
}  // namespace

// The test holds one share and the running sequence at least one more. When the condition turns
// true the sequence ends and its shares go, so a count of 1 shows neither a leak nor a double
// release.
TEST_F(CoreSequenceTest, OwningConditionKeepsItsShareUntilTheSequenceEnds) {
    auto ready = std::make_shared<bool>(false);
    auto* w = GameObject::create("s")->addComponent<SharedWaiter>();
    w->startSequence("run", w->run(ready));
    engine.runFrames(3, 0.02f);
    EXPECT_FALSE(w->resumed);
    EXPECT_GE(ready.use_count(), 2) << "the waiting condition holds its own share";
    *ready = true;
    engine.runFrames(2, 0.02f);
    EXPECT_TRUE(w->resumed);
    EXPECT_EQ(ready.use_count(), 1) << "every share is released exactly once";
}
