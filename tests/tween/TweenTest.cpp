// Tweens: eases, delays, ping-pong loops, game time and cancelling.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// These end values let a tween begin at its start value and land on its target whatever the curve.
// The tolerance takes up rounding in the curve formulas.
TEST(TweenEase, EveryCurveStartsAtZeroAndEndsAtOne) {
    const Ease all[] = {Ease::Linear,  Ease::InQuad,  Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                        Ease::OutCubic, Ease::InOutCubic, Ease::InSine, Ease::OutSine,  Ease::InOutSine,
                        Ease::InBack,  Ease::OutBack, Ease::OutBounce, Ease::OutElastic, Ease::PingPong};
    for (Ease e : all) {
        EXPECT_NEAR(evaluate(e, 0), 0, 1e-5f) << static_cast<int>(e);
        EXPECT_NEAR(evaluate(e, 1), 1, 1e-5f) << static_cast<int>(e);
    }
}

// The quadratic and cubic values follow from the powers of one half: 0.5² = 0.25 and 1 - 0.5² =
// 0.75, then 0.5³ = 0.125 and 1 - 0.5³ = 0.875. The Back curves are sampled off the middle, at
// points where they lie outside 0..1.
TEST(TweenEase, CurvesHaveTheirShapeAtTheMiddle) {
    struct Case {
        Ease ease;
        float half;
    } cases[] = {{Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},
                 {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f}, {Ease::InOutSine, 0.5f},
                 {Ease::PingPong, 0.5f}};
    for (const Case& c : cases) EXPECT_NEAR(evaluate(c.ease, 0.5f), c.half, 1e-5f) << static_cast<int>(c.ease);
    EXPECT_GT(evaluate(Ease::OutBack, 0.7f), 1) << "OutBack overshoots before settling";
    EXPECT_LT(evaluate(Ease::InBack, 0.2f), 0) << "InBack pulls back first";
}

// Holds an engine and one object for the tweens to move. run() rounds to the nearest whole frame,
// so 0.45 s gives 9 frames; plain truncation could lose one when the division comes out just under
// a whole number.
class TweenRun : public ::testing::Test {
protected:
    TweenRun() { Debug::setEcho(false); }
    // Frames of exactly 0.05 s (they add up without rounding drift).
    void run(float seconds) { engine.runFrames(static_cast<int>(seconds / 0.05f + 0.5f), 0.05f); }
    // Members are initialised in the order they are declared, so the engine must stay above the
    // object that is created in it.
    Engine engine;
    GameObject* object = GameObject::create("Thing");
};

TEST_F(TweenRun, MoveWaitsForItsDelayThenReachesTheTargetInItsDuration) {
    object->transform()->setLocalPosition({0, 0, 0});
    Tween::moveLocal(object, {10, 0, 0}, 1.0f).setDelay(0.5f);
    // The clock stands at 0.45 s, then 1.0 s, then 1.6 s. The first lies inside the 0.5 s delay,
    // the second is half-way through the move and the third is past its end at 1.5 s.
    run(0.45f);
    EXPECT_EQ(object->transform()->localPosition().x, 0);
    run(0.55f);
    EXPECT_NEAR(object->transform()->localPosition().x, 5, 0.3f);
    run(0.6f);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().x, 10);
    EXPECT_EQ(Tween::count(object), 0u) << "a finished tween is gone";
}

TEST_F(TweenRun, PingPongSwingsBackAndForthForEver) {
    object->transform()->setLocalScale({1, 1, 1});
    Tween::scale(object, {3, 3, 1}, 1.0f).setLoopPingPong();
    run(1.0f);
    EXPECT_NEAR(object->transform()->localScale().x, 3, 1e-3f);
    run(1.0f);
    EXPECT_NEAR(object->transform()->localScale().x, 1, 1e-3f);
    // One leg takes 1 s, so a full swing takes 2 s. Of the 10.5 s, ten make five whole swings back
    // to 1 and the last half second covers half the way to 3, which gives 2.
    run(10.5f);
    EXPECT_NEAR(object->transform()->localScale().x, 2, 1e-3f) << "half-way out again";
    EXPECT_EQ(Tween::count(object), 1u);
}

TEST_F(TweenRun, RotationTurnsThroughTheEulerAnglesGiven) {
    // The shortest turn to 270 degrees would be 90 the other way and would read 315 at half time.
    // Reading 135 shows that the angles themselves are interpolated.
    Tween::rotateLocal(object, {0, 0, 270}, 1.0f).setFrom({0, 0, 0});
    run(0.5f);
    EXPECT_NEAR(object->transform()->localEulerAngles().z, 135, 0.5f) << "the long way round, as asked";
    run(0.5f);
    EXPECT_NEAR(object->transform()->localEulerAngles().z, 270, 0.5f);
}

TEST_F(TweenRun, RectTweensMoveTheAnchoredPosition) {
    auto* rect = object->addComponent<RectTransform>();
    rect->anchoredPosition = {0, -100};
    Tween::moveRect(rect, {50, 100}, 0.5f).setEase(Ease::OutQuad);
    run(0.25f);
    // The y range is 200 long, so -100 + 200 * 0.75 = 50.
    EXPECT_NEAR(rect->anchoredPosition.y, 50, 1e-3f) << "OutQuad is three quarters there at half time";
    run(0.25f);
    // The final position is compared exactly, so the tween has to end on the target itself and not
    // on a rounded value near it.
    EXPECT_EQ(rect->anchoredPosition.x, 50);
    EXPECT_EQ(rect->anchoredPosition.y, 100);
}

TEST_F(TweenRun, TweensCountGameTimeAndStallWhileTimeIsStopped) {
    Tween::moveLocal(object, {10, 0, 0}, 1.0f);
    Time::setTimeScale(0);
    // Forty frames pass here with no game time. A tween that counted real frame time would already
    // have finished, and the full second after the restart would not be needed.
    run(2);
    EXPECT_EQ(object->transform()->localPosition().x, 0);
    Time::setTimeScale(1);
    run(1);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().x, 10);
}

TEST_F(TweenRun, CancelStopsWhereItIsAndCompletionHandlersRun) {
    int completed = 0;
    Tween::moveLocal(object, {10, 0, 0}, 1.0f).setOnComplete([&] { ++completed; });
    run(0.5f);
    Tween::cancel(object);
    run(1);
    EXPECT_NEAR(object->transform()->localPosition().x, 5, 0.3f);
    EXPECT_EQ(completed, 0);
    // This tween and the one its handler starts take 0.2 s each, so both fit into the 0.5 s run.
    // The handler runs while tweens are being advanced, so adding one at that moment must not
    // disturb the update.
    Tween::moveLocal(object, {0, 0, 0}, 0.2f).setOnComplete([&] {
        ++completed;
        Tween::moveLocal(object, {1, 0, 0}, 0.2f);  // a handler may start the next tween
    });
    run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(object->transform()->localPosition().x, 1);
}

TEST_F(TweenRun, ATweenEndsWithItsObject) {
    Tween::moveLocal(object, {10, 0, 0}, 1.0f);
    // From here on the fixture's pointer must not be used, which is why the last check looks the
    // object up by name.
    destroy(object);
    run(1);  // nothing left to write to, nothing crashes
    EXPECT_EQ(GameObject::findIncludingInactive("Thing"), nullptr);
}

}  // namespace
