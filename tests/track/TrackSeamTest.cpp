/*
 * Checks the step from a level-file entry to a live object: the tests hand pieces of JSON to
 * build, which parses them and makes objects under the level, or throws an AssetError. They look
 * at the built components, at whether the kinds build and run together, and at the wording of
 * refusals. One test goes further and rides the bike through a camera trigger to see the chase
 * camera change. Entries that refer to others by name need those built first within the same test.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "ride/CameraPostion.h"
#include "ride/SmoothFollow.h"
#include "ride/StopAI.h"
#include "tests/track/TrackSceneFixture.h"
#include "track/ControlBike.h"
#include "track/StopBike.h"

using namespace engine;

namespace {

class TrackSeam : public TrackSceneFixture {
protected:
    void SetUp() override { buildTrack(); }
    // Gives back the text of the refusal. Only AssetError is caught, so an exception of another
    // type escapes and fails the test.
    std::string errorOf(const std::string& json) {
        try {
            build(json);
        } catch (const scenes::AssetError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(TrackSeam, AVolumeIsAnInvisibleTriggerBoxPlacedAsWritten) {
    GameObject* o = build(R"({"type": "ControlBike", "name": "slow patch", "center": [12, 1.5], "size": [2, 3],
        "depth": 4, "angle": 30, "angularDrag": 2, "drag": 0.5, "dontRot": true})");
    EXPECT_EQ(o->name(), "slow patch");
    EXPECT_EQ(o->transform()->parent(), level->transform());
    // The level object sits at the origin, so the world position equals the entry's center.
    EXPECT_NEAR(o->transform()->position().x, 12, 1e-5f);
    EXPECT_NEAR(o->transform()->position().y, 1.5f, 1e-5f);
    EXPECT_NEAR(o->transform()->eulerAngles().z, 30, 1e-3f);
    EXPECT_EQ(o->layer(), Layers::nameToLayer("Trigger"));
    auto* box = o->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    EXPECT_EQ(box->size().x, 2);
    EXPECT_EQ(box->size().y, 3);
    EXPECT_EQ(box->size().z, 4);
    auto* c = o->getComponent<ControlBike>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->angularDrag, 2);
    EXPECT_EQ(c->drag, 0.5f);
    EXPECT_TRUE(c->dontRot);
    EXPECT_EQ(ControlBike::instance.get(), c) << "the last one built is the class-wide one";
    // buildTrack switches off only ragdoll against ragdoll, so the fixture is not what sets this
    // pair.
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(Layers::nameToLayer("Ragdoll"), Layers::nameToLayer("Trigger")))
        << "the rider's limbs pass through volumes";
}

TEST_F(TrackSeam, EveryKindBuilds) {
    // These four come first because later entries look them up by name: StopBike needs the lift,
    // PlayerTrigger the crate, AnimatorOn and ActiveDeActive the door, MoveSceneObject the gate.
    build(R"({"type": "Carrier", "name": "lift", "center": [7, 0], "size": [4, 0.2], "guard": {"center": [1.9, 0.4], "size": [0.1, 0.8]},
              "animation": {"keys": [{"time": 0, "offset": [0, 0]}, {"time": 1, "offset": [0, 2]}]}})");
    build(R"({"type": "Prop", "name": "crate", "center": [9, 3], "size": [1, 1], "rigidbody": {"mass": 2}})");
    build(R"({"type": "Prop", "name": "door", "center": [9, 3], "size": [1, 1], "animation": {"keys": [{"time": 1, "offset": [0, 1]}]}})");
    build(R"({"type": "Move", "name": "gate", "center": [9, 3], "size": [1, 1], "to": [9, 5]})");
    // These kinds get along with a center and a size; whatever else they read must have a default,
    // such as the view of a CamPos.
    const char* kinds[] = {"IncreaseSpeed", "DecreaseSpeed", "ControlBike", "NormalBike", "FreezeRot", "EnableRot",
                           "LeftLean", "RightLean", "PlaySpeed", "AIIncreaseSpeed", "AIDecreaseSpeed", "HandleAI",
                           "NormalAI", "StopAI", "CamPos"};
    for (const char* kind : kinds) {
        GameObject* o = build(std::string(R"({"type": ")") + kind + R"(", "center": [5, 1], "size": [1, 2]})");
        ASSERT_NE(o, nullptr) << kind;
        EXPECT_TRUE(o->getComponent<BoxCollider>()->isTrigger()) << kind;
    }
    EXPECT_NE(build(R"({"type": "StopBike", "carrier": "lift", "center": [6, 1], "size": [1, 2]})")->getComponent<StopBike>(), nullptr);
    build(R"({"type": "PlayerTrigger", "target": "crate", "center": [6, 1], "size": [1, 2]})");
    build(R"({"type": "AnimatorOn", "target": "door", "center": [6, 1], "size": [1, 2]})");
    build(R"({"type": "MoveSceneObject", "target": "gate", "center": [6, 1], "size": [1, 2]})");
    // Deactivate is left out, as only activate is required.
    build(R"({"type": "ActiveDeActive", "activate": "door", "center": [6, 1], "size": [1, 2]})");
    build(R"({"type": "Rotate", "center": [6, 5], "size": [1, 1], "speed": 20})");
    build(R"({"type": "ConstantRotation", "center": [6, 5], "size": [1, 1]})");
    build(R"({"type": "EffectManager", "center": [6, 5], "effects": [{"look": "sparkle"}]})");
    build(R"({"type": "PEDestoryTimed", "center": [6, 5]})");
    build(R"({"type": "Practice", "center": [6, 5]})");
    GameObject* lift = level->transform()->find("lift")->gameObject();
    // The guard has to stay first among the children, whatever else is added to a carrier.
    EXPECT_EQ(lift->transform()->getChild(0)->name(), "guard") << "child 0 is what StopBike takes away";
    EXPECT_NE(lift->transform()->getChild(0)->gameObject()->getComponent<BoxCollider>(), nullptr);
    EXPECT_FALSE(lift->getComponent<Animation>()->enabled()) << "waits for a volume";
    EXPECT_FALSE(build(R"({"type": "PlaySpeed", "center": [6, 1], "size": [1, 2], "active": false})")->activeSelf());
    // The first frames of everything above run together on a track with no bike, so their start
    // and update code must cope without one.
    EXPECT_NO_THROW(engine_.runFrames(3, kStep));
}

TEST_F(TrackSeam, CamPosTriggersCarryTheNamesTheCameraKnows) {
    struct Case {
        int view;
        const char* name;
    } cases[] = {{1, "CamPos"}, {2, "CamPos (2)"}, {3, "CamPos (3)"}, {4, "CamPos (4)"}};
    for (const Case& c : cases) {
        // The entry's own name must lose to the one its view gives; view 1 has no number in it.
        GameObject* o = build(R"({"type": "CamPos", "name": "ignored", "view": )" + std::to_string(c.view) +
                              R"(, "center": [5, 1], "size": [1, 2]})");
        EXPECT_EQ(o->name(), c.name);
    }
}

TEST_F(TrackSeam, TheChaseCameraRetargetsWhenTheBikeRidesThroughACamPos) {
    // Made and tagged before the bike, so that it is there when the bike's components start.
    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    auto* chase = cam->addComponent<SmoothFollow>();
    chase->height = 1.6f;
    addBike(0);
    auto* retarget = race->body->getComponent<CameraPostion>();
    ASSERT_NE(retarget, nullptr) << "the bike template carries the camera retargeting on its body";
    build(R"({"type": "CamPos", "view": 3, "center": [6, 1.5], "size": [1, 3]})");
    run(0.1f);
    throttle(true);
    // The trigger spans x 5.5 to 6.5, so a body past 8 has gone through it.
    ASSERT_TRUE(runUntil([&] { return bodyX() > 8; }, 8));
    EXPECT_TRUE(retarget->isTrigger);
    EXPECT_FLOAT_EQ(retarget->newDistance, 19.47f);
    EXPECT_FLOAT_EQ(chase->height, 6);
    EXPECT_FLOAT_EQ(chase->pos, 0);
}

TEST_F(TrackSeam, MalformedEntriesAreRefusedNamingTheField) {
    // Has no animation, rigid body or Move, so it can be found by name and still be refused as a
    // target. Without it those cases would fail with the message for an unknown name instead.
    build(R"({"type": "Prop", "name": "plain box", "center": [3, 3], "size": [1, 1]})");
    // The message is only a fragment of the expected text. The path volumes[0] is what build
    // passes in as the entry's place. In the currentEffect case, a list of one effect makes 0 the
    // only valid index, so 3 is refused.
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"center": [1, 1], "size": [1, 1]})", "'volumes[0].type' is missing"},
        {R"({"type": "SpeedUp", "center": [1, 1], "size": [1, 1]})", "'volumes[0].type' unknown kind \"SpeedUp\""},
        {R"({"type": "IncreaseSpeed", "size": [1, 1]})", "'volumes[0].center' is missing"},
        {R"({"type": "IncreaseSpeed", "center": [1], "size": [1, 1]})", "'volumes[0].center' must be a list of two numbers"},
        {R"({"type": "IncreaseSpeed", "center": [1, 1], "size": [0, 1]})", "'volumes[0].size' must be positive"},
        {R"({"type": "IncreaseSpeed", "center": [1, 1], "size": [1, 1], "depth": -2})", "'volumes[0].depth' must be positive"},
        {R"({"type": "ControlBike", "center": [1, 1], "size": [1, 1], "drag": "lots"})", "'volumes[0].drag' must be a number"},
        {R"({"type": "ControlBike", "center": [1, 1], "size": [1, 1], "dontRot": 1})", "'volumes[0].dontRot' must be true or false"},
        {R"({"type": "CamPos", "view": 5, "center": [1, 1], "size": [1, 1]})", "'volumes[0].view' must be 1, 2, 3 or 4"},
        {R"({"type": "StopBike", "center": [1, 1], "size": [1, 1]})", "'volumes[0].carrier' is missing"},
        {R"({"type": "StopBike", "carrier": "lift", "center": [1, 1], "size": [1, 1]})", "names no object 'lift'"},
        {R"({"type": "StopBike", "carrier": "plain box", "center": [1, 1], "size": [1, 1]})", "which has no animation"},
        {R"({"type": "PlayerTrigger", "target": "plain box", "center": [1, 1], "size": [1, 1]})", "which has no rigid body"},
        {R"({"type": "MoveSceneObject", "target": "plain box", "center": [1, 1], "size": [1, 1]})", "which has no Move"},
        {R"({"type": "ActiveDeActive", "center": [1, 1], "size": [1, 1]})", "'volumes[0].activate' is missing"},
        {R"({"type": "Carrier", "center": [1, 1], "size": [1, 1]})", "'volumes[0].animation' is missing"},
        {R"({"type": "Prop", "center": [1, 1], "size": [1, 1], "animation": {"keys": []}})", "'volumes[0].animation.keys' must be a list"},
        {R"({"type": "Move", "center": [1, 1], "size": [1, 1]})", "'volumes[0].to' is missing"},
        {R"({"type": "Rotate", "center": [1, 1], "size": [1, 1]})", "'volumes[0].speed' is missing"},
        {R"({"type": "EffectManager", "center": [1, 1], "effects": [{"look": "smoke"}]})", "must be sparkle, dustPuff or fireworks"},
        {R"({"type": "EffectManager", "center": [1, 1], "effects": [{}], "currentEffect": 3})", "'volumes[0].currentEffect' must be the index"},
        {R"(["IncreaseSpeed"])", "'volumes[0]' must be an object"},
    };
    for (const Case& c : cases) {
        const std::string error = errorOf(c.json);
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << "\n  got: " << error;
        // Searching backwards from position 0 can only match at 0, so this asks whether the error
        // starts with the file name.
        EXPECT_EQ(error.rfind("levels/test.json:", 0), 0u) << "names the file: " << error;
    }
}

}  // namespace
