/*
 * Checks scenery in two ways. One group rides the real bike from x 0 through a trigger at x 6 and
 * watches an object further on, waiting for a sign that the trigger fired and then timing what
 * follows. The other group has no bike and runs the engine's clock over objects that turn, step or
 * count. A target is built before the volume that names it, since the volume's entry refers to it
 * by name.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "tests/track/TrackSceneFixture.h"
#include "track/ActiveDeActive.h"
#include "track/ConstantRotation.h"
#include "track/EffectManager.h"
#include "track/Move.h"
#include "track/Practice.h"
#include "track/Rotate.h"

using namespace engine;

namespace {

// Scenery switched by the bike passing a volume at x 6, with the real ride.
class TrackScenery : public TrackSceneFixture {
protected:
    void SetUp() override {
        buildTrack();
        addBike(0);
    }
    void rideTo(float x) {
        run(0.1f);
        throttle(true);
        ASSERT_TRUE(runUntil([&] { return bodyX() > x; }, 8));
    }
    Vector3 at(GameObject* o) const { return o->transform()->localPosition(); }
};

TEST_F(TrackScenery, PlayerTriggerDropsThePropAndShovesItOnce) {
    GameObject* crate = build(R"({"type": "Prop", "name": "crate", "center": [12, 4], "size": [1, 1],
                                  "rigidbody": {"mass": 5}})");
    build(R"({"type": "PlayerTrigger", "target": "crate", "center": [6, 1.5], "size": [1, 3]})");
    auto* rb = crate->getComponent<Rigidbody>();
    // Half a second with gravity off: the prop must not move until it is triggered.
    run(0.5f);
    EXPECT_NEAR(at(crate).y, 4, 1e-3f) << "the crate waits in the air";
    EXPECT_FALSE(rb->useGravity());
    throttle(true);
    ASSERT_TRUE(runUntil([&] { return rb->useGravity(); }, 8)) << "the bike passes the trigger";
    engine_.tick(kStep);
    // 50 N·s on 5 kg gives 10 m/s. A second shove would give 20, far outside the tolerance of 1.
    EXPECT_NEAR(rb->velocity().x, 50.0f / 5, 1.0f) << "one shove of 50 N·s, not one per bike part";
    run(0.5f);
    EXPECT_LT(at(crate).y, 3.5f) << "it falls";
}

TEST_F(TrackScenery, ActiveDeActiveSwapsTwoObjectsHalfASecondLater) {
    // Built inactive, yet the volume still has to find it by name.
    GameObject* sign = build(R"({"type": "Prop", "name": "sign", "center": [20, 2], "size": [1, 1], "active": false})");
    GameObject* wall = build(R"({"type": "Prop", "name": "wall", "center": [30, 2], "size": [1, 1]})");
    auto* swap = build(R"({"type": "ActiveDeActive", "activate": "sign", "deactivate": "wall", "center": [6, 1.5], "size": [1, 3]})")
                     ->getComponent<ActiveDeActive>();
    EXPECT_FALSE(sign->activeSelf());
    run(0.1f);
    throttle(true);
    ASSERT_TRUE(runUntil([&] { return swap->switching(); }, 8));
    // Counted from the contact: unchanged after 0.4 s, swapped after 0.55 s, which brackets the
    // half second.
    run(0.4f);
    EXPECT_FALSE(sign->activeSelf()) << "not yet";
    EXPECT_TRUE(wall->activeSelf());
    run(0.15f);
    EXPECT_TRUE(sign->activeSelf());
    EXPECT_FALSE(wall->activeSelf());
}

TEST_F(TrackScenery, AnimatorOnStartsTheAnimation) {
    // Key offsets are added to the place it was built at, so the last key puts y at 1 + 3 = 4.
    GameObject* door = build(R"({"type": "Prop", "name": "door", "center": [20, 1], "size": [0.3, 2],
        "animation": {"keys": [{"time": 0, "offset": [0, 0]}, {"time": 1, "offset": [0, 3], "angle": 90}]}})");
    build(R"({"type": "AnimatorOn", "target": "door", "center": [6, 1.5], "size": [1, 3]})");
    auto* animation = door->getComponent<Animation>();
    run(0.5f);
    EXPECT_FALSE(animation->enabled());
    EXPECT_NEAR(at(door).y, 1, 1e-4f);
    throttle(true);
    ASSERT_TRUE(runUntil([&] { return animation->enabled(); }, 8));
    run(1.1f);
    EXPECT_NEAR(at(door).y, 4, 1e-3f) << "the door rose 3 m";
    EXPECT_NEAR(door->transform()->localEulerAngles().z, 90, 0.1f);
}

TEST_F(TrackScenery, MoveSceneObjectGlidesTheObjectInPointEightSeconds) {
    GameObject* gate = build(R"({"type": "Move", "name": "gate", "center": [20, 1], "size": [0.3, 2], "to": [20, 4]})");
    build(R"({"type": "MoveSceneObject", "target": "gate", "center": [6, 1.5], "size": [1, 3]})");
    auto* move = gate->getComponent<Move>();
    run(0.5f);
    EXPECT_NEAR(at(gate).y, 1, 1e-4f) << "waits for the bike";
    throttle(true);
    // The component is built switched off, and its being enabled is the start signal from the
    // volume.
    ASSERT_TRUE(runUntil([&] { return move->enabled(); }, 8));
    EXPECT_TRUE(Debug::capturedContains("Move"));
    run(0.4f);
    EXPECT_GT(at(gate).y, 1.5f);
    EXPECT_LT(at(gate).y, 3.9f) << "on its way";
    // 0.4 + 0.45 = 0.85 s, just past the 0.8 s the glide takes.
    run(0.45f);
    EXPECT_NEAR(at(gate).y, 4, 1e-4f) << "arrived after 0.8 s";

    // Switched on again after it arrived: a tween to the same place, no visible motion.
    move->setEnabled(false);
    move->setEnabled(true);
    // 45 steps are 0.9 s, long enough to cover the whole repeated glide.
    for (int i = 0; i < 45; ++i) {
        engine_.tick(kStep);
        ASSERT_NEAR(at(gate).y, 4, 1e-4f);
    }
    gate->transform()->setLocalPosition({21, 5, 0});
    // Takes the object's present local position as the new end point.
    move->GetValues();
    EXPECT_EQ(move->finalPos.y, 5);
    EXPECT_EQ(move->finalPos.x, 21);
}

// No SetUp here: each test must call buildTrack itself before build, which needs the level object
// as parent.
class TrackAnimators : public TrackSceneFixture {};

TEST_F(TrackAnimators, RotatorsTurnAboutTheirAxes) {
    buildTrack();
    // The expected angle is the speed in degrees after one second; -30 reads back as 330.
    // ConstantRotation turns about y and falls back to 10 when no speed is given.
    struct Case {
        const char* json;
        float expectedZ, expectedY;
    } cases[] = {
        {R"({"type": "Rotate", "center": [0, 5], "size": [1, 1], "speed": 45})", 45, 0},
        {R"({"type": "Rotate", "center": [0, 5], "size": [1, 1], "speed": -30})", 330, 0},
        {R"({"type": "ConstantRotation", "center": [0, 5], "size": [1, 1]})", 0, 10},
        {R"({"type": "ConstantRotation", "center": [0, 5], "size": [1, 1], "rotationSpeed": 60})", 0, 60},
    };
    std::vector<GameObject*> objects;
    for (const Case& c : cases) objects.push_back(build(c.json));
    engine_.tick(kStep);  // Start
    // The tick that starts them may have turned them already, so the timed second begins from
    // zero.
    for (GameObject* o : objects) o->transform()->setLocalRotation(Quaternion::identity());
    run(1.0f);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Vector3 e = objects[i]->transform()->localEulerAngles();
        // deltaAngle compares across the wrap, so 359.8 against 0 counts as 0.2. At 45 degrees a
        // second one step is 0.9, so a step lost or doubled would be noticed.
        EXPECT_NEAR(Mathf::deltaAngle(e.z, cases[i].expectedZ), 0, 0.5f) << cases[i].json;
        EXPECT_NEAR(Mathf::deltaAngle(e.y, cases[i].expectedY), 0, 0.5f) << cases[i].json;
    }
}

TEST_F(TrackAnimators, EffectManagerStepsThroughTheEffectsWithTheArrowKeys) {
    buildTrack();
    GameObject* o = build(R"({"type": "EffectManager", "center": [0, 3],
        "effects": [{"look": "sparkle"}, {"look": "dustPuff"}, {"look": "fireworks"}]})");
    auto* manager = o->getComponent<EffectManager>();
    engine_.tick(kStep);
    ASSERT_EQ(manager->vfxs.size(), 3u);
    auto shown = [&] {
        std::string s;
        for (const auto& e : manager->effects) s += e->activeSelf() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(shown(), "100");
    InputSystem& input = Input::system();
    // The second tick sees the keys released; without it a repeat of the same key would not count
    // as a new press.
    auto press = [&](std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) input.keyDown(k);
        engine_.tick(kStep);
        for (KeyCode k : keys) input.keyUp(k);
        engine_.tick(kStep);
    };
    struct Step {
        std::initializer_list<KeyCode> keys;
        int index;
        const char* shown;
    } steps[] = {
        {{KeyCode::LeftArrow}, 0, "100"},                        // nothing before the first
        {{KeyCode::RightArrow}, 1, "010"},
        {{KeyCode::RightArrow}, 2, "001"},
        {{KeyCode::RightArrow}, 2, "001"},                       // nothing after the last
        {{KeyCode::LeftArrow, KeyCode::RightArrow}, 2, "001"},   // back, then forward again
        {{KeyCode::LeftArrow}, 1, "010"},
    };
    // The steps build on one another, so their order matters. With both keys at index 2, back goes
    // to 1 and forward returns to 2; the other order would stop at the end first and finish at 1.
    for (const Step& s : steps) {
        press(s.keys);
        EXPECT_EQ(manager->currentEffect, s.index);
        EXPECT_EQ(shown(), s.shown);
    }
    EXPECT_TRUE(manager->vfxs[1]->isPlaying()) << "the effect stepped to plays";
}

TEST_F(TrackAnimators, PracticeCountsFramesWhileClicking) {
    buildTrack();
    auto* p = build(R"({"type": "Practice", "center": [0, 0]})")->getComponent<Practice>();
    engine_.runFrames(3, kStep);
    EXPECT_EQ(p->i, 1) << "idle until clicked";
    p->AddSomeInteger();
    // One count per frame while clicking: 1 + 3 = 4.
    engine_.runFrames(3, kStep);
    EXPECT_EQ(p->i, 4);
    EXPECT_TRUE(Debug::capturedContains("value of i 4"));
    p->ResetValue();
    EXPECT_EQ(p->i, 1);
    EXPECT_FALSE(p->isCLicking);
    EXPECT_EQ(Debug::captured().back(), "value of i 1");
    engine_.runFrames(3, kStep);
    EXPECT_EQ(p->i, 1);
}

}  // namespace
