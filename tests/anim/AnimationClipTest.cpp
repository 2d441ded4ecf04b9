/*
 * Tests key-frame animation from two sides. The first test asks sample for the pose at chosen
 * times without running the engine; the second runs frames and reads the object's transform,
 * switching the component off and on along the way.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

class AnimationClip : public ::testing::Test {
protected:
    AnimationClip() { Debug::setEcho(false); }
    Engine engine_;
};

TEST_F(AnimationClip, SamplesBetweenKeysAndHoldsOrWrapsAtTheEnd) {
    GameObject* o = GameObject::create("lift");
    auto* a = o->addComponent<Animation>();
    // Given out of order: sorted by time.
    a->setKeys({{2, {4, 0, 0}, {0, 0, 90}}, {0, {0, 0, 0}, {}}, {1, {0, 2, 0}, {}}});
    // The clip is 2 s long. At 1.5 it is halfway from (0, 2, 0) to (4, 0, 0), which gives (2, 1,
    // 0) and half of 90 degrees. Looping takes the time modulo 2, so 2.5 samples as 0.5 and 5.5 as
    // 1.5.
    struct Case {
        bool loop;
        float t;
        Vector3 position;
        float angleZ;
    } cases[] = {
        {false, -1, {0, 0, 0}, 0},   {false, 0.5f, {0, 1, 0}, 0}, {false, 1.5f, {2, 1, 0}, 45},
        {false, 2, {4, 0, 0}, 90},   {false, 9, {4, 0, 0}, 90},   {true, 2.5f, {0, 1, 0}, 0},
        {true, 5.5f, {2, 1, 0}, 45},
    };
    for (const Case& c : cases) {
        a->setLoop(c.loop);
        const Animation::Key k = a->sample(c.t);
        EXPECT_NEAR((k.localPosition - c.position).magnitude(), 0, 1e-4f) << "t " << c.t << (c.loop ? " looping" : "");
        EXPECT_NEAR(k.localEulerAngles.z, c.angleZ, 1e-3f) << "t " << c.t;
    }
    EXPECT_FLOAT_EQ(a->length(), 2);
}

TEST_F(AnimationClip, PlaysOnlyWhileEnabledAndRestartsWhenEnabledAgain) {
    GameObject* o = GameObject::create("door");
    auto* a = o->addComponent<Animation>();
    a->setKeys({{0, {0, 0, 0}, {}}, {1, {0, 3, 0}, {}}});
    a->setEnabled(false);
    engine_.runFrames(30, 0.02f);
    EXPECT_FLOAT_EQ(o->transform()->localPosition().y, 0) << "waits while disabled";
    a->setEnabled(true);
    // 25 frames of 0.02 s are half of the clip, so y is 1.5. One frame moves 3 * 0.02 = 0.06, so
    // the tolerance of 0.07 allows a difference of one frame.
    engine_.runFrames(25, 0.02f);
    EXPECT_NEAR(o->transform()->localPosition().y, 1.5f, 0.07f);
    EXPECT_TRUE(a->isPlaying());
    engine_.runFrames(50, 0.02f);
    EXPECT_FLOAT_EQ(o->transform()->localPosition().y, 3) << "holds the last key";
    EXPECT_FALSE(a->isPlaying());
    a->setEnabled(false);
    a->setEnabled(true);
    // No frame has run since enabling, so the first key must be applied by setEnabled itself.
    EXPECT_FLOAT_EQ(o->transform()->localPosition().y, 0) << "enabled again: from the start";
}

}  // namespace
