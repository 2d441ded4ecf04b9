/*
 * Checks the cameras of a ride without riding: the chase camera, the trigger names that retarget
 * it, the switch between several views and the pin that holds a hand to a grip. Each scene test
 * builds just the objects it needs, then runs frames or calls the trigger handler directly and
 * reads the resulting transforms and fields. The name triggers change the chase camera in two
 * ways: height and yaw jump at once, while the distance is blended over later frames.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "ride/CameraPostion.h"
#include "ride/MultiViewCamera.h"
#include "ride/SmoothFollow.h"
#include "ride/Triiger.h"
#include "ride/psuedoIk.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

TEST(RideCameras, YawInterpolationTakesTheShortWayRound) {
    // The result is the start plus the shortest signed turn times the factor, and it isn't wrapped
    // back. From 350 to 10 the turn is +20, so halfway is 360 and not 0; from 10 to 350 it is -20,
    // which gives 0. Whole turns drop out: 750 counts as 30.
    struct Case {
        float from, to, t, expected;
    } cases[] = {
        {350, 10, 0.5f, 360},   // through 0, not through 180
        {10, 350, 0.5f, 0},
        {0, 90, 0.5f, 45},
        {90, 0, 1.0f, 0},
        {0, 270, 1.0f, -90},    // 270 is 90 the other way
        {0, 720 + 30, 1.0f, 30},
        {20, 60, 2.0f, 60},     // the factor is clamped to 1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::lerpAngle(c.from, c.to, c.t), c.expected, 1e-3) << c.from << " -> " << c.to;
}

class RideCameraScene : public ::testing::Test {
protected:
    void SetUp() override { Debug::setEcho(false); }
    Engine engine;
    // The target may be null, for tests where the camera has nothing to follow.
    SmoothFollow* makeChase(Transform* target) {
        GameObject* cam = GameObject::create("Main Camera");
        auto* chase = cam->addComponent<SmoothFollow>();
        chase->target = target;
        return chase;
    }
};

TEST_F(RideCameraScene, ChaseCameraSitsBehindOrRoundByTheYawOffset) {
    GameObject* bike = GameObject::create("bike");
    bike->transform()->setPosition({5, 1, 0});
    SmoothFollow* chase = makeChase(bike->transform());
    chase->rotationDamping = 1000;  // settle at once
    chase->heightDamping = 1000;
    engine.runFrames(3);
    Vector3 p = chase->transform()->position();
    EXPECT_NEAR(p.x, 5, 1e-3);
    EXPECT_NEAR(p.z, -10, 1e-3) << "the chase camera sits at -z looking +z";
    // The default height of 5 is added to the bike's y of 1. In the same way z = -10 shows the
    // default distance of 10.
    EXPECT_NEAR(p.y, 6, 1e-3);
    EXPECT_GT(chase->transform()->forward().z, 0.8f);

    chase->pos = 60;
    engine.runFrames(3);
    const Vector3 a = chase->transform()->position() - bike->transform()->position();
    chase->pos = -30;
    engine.runFrames(3);
    const Vector3 b = chase->transform()->position() - bike->transform()->position();
    // A negative product means that the two x offsets have opposite signs, without fixing which
    // side is which.
    EXPECT_LT(a.x * b.x, 0) << "+60 and -30 put the camera on opposite sides of the track line";
    // Height is left out: the distance of 10 is measured in the ground plane and must not change
    // as the camera goes round.
    EXPECT_NEAR(std::hypot(a.x, a.z), 10, 1e-2);
}

TEST_F(RideCameraScene, ChaseCameraWithoutTargetStaysPut) {
    SmoothFollow* chase = makeChase(nullptr);
    chase->transform()->setPosition({1, 2, 3});
    engine.runFrames(2);
    EXPECT_EQ(chase->transform()->position(), (Vector3{1, 2, 3}));
}

TEST_F(RideCameraScene, CameraPositionTriggersTable) {
    SmoothFollow* chase = makeChase(nullptr);
    GameObject* carrier = GameObject::create("bike body");
    auto* changer = carrier->addComponent<CameraPostion>();
    // The rows build on each other, so their order matters. A name that doesn't match must leave
    // everything as the row before set it, which is why the last two repeat 10, 2 and 60. Names
    // are compared exactly, including case.
    struct Case {
        const char* name;
        bool matches;
        float distance, height, yaw;
    } cases[] = {
        {"CamPos", true, 6, 2, -30},
        {"CamPos (2)", true, 10, 2, -30},  // height kept from the row before
        {"CamPos (3)", true, 19.47f, 6, 0},
        {"CamPos (4)", true, 10, 2, 60},
        {"CamPos (5)", false, 10, 2, 60},
        {"campos", false, 10, 2, 60},
    };
    for (const Case& c : cases) {
        // An arbitrary value other than 0, so that the restart of the blend can be seen.
        changer->speed = 0.7f;
        EXPECT_EQ(changer->retarget(c.name), c.matches) << c.name;
        EXPECT_FLOAT_EQ(changer->newDistance, c.distance) << c.name;
        EXPECT_FLOAT_EQ(chase->height, c.height) << c.name;
        EXPECT_FLOAT_EQ(chase->pos, c.yaw) << c.name;
        if (c.matches) {
            EXPECT_FLOAT_EQ(changer->speed, 0) << "a match restarts the blend";
        }
    }
    EXPECT_TRUE(Debug::capturedContains("CamPos"));
}

TEST_F(RideCameraScene, CameraPositionBlendEasesTheDistance) {
    SmoothFollow* chase = makeChase(nullptr);
    auto* changer = GameObject::create("c")->addComponent<CameraPostion>();
    chase->distance = 10;
    changer->retarget("CamPos");
    engine.runSeconds(10.0f);
    EXPECT_LT(chase->distance, 10);
    EXPECT_GT(chase->distance, 6);
    // 10 s * 0.05 per second = 0.5. Another 60 seconds would bring it to 3.5, but it stops at 1,
    // where the distance has arrived at 6.
    EXPECT_NEAR(changer->speed, 0.5f, 0.02f) << "the factor grows by 0.05 per second";
    engine.runSeconds(60.0f);
    EXPECT_NEAR(chase->distance, 6, 1e-3);
    EXPECT_FLOAT_EQ(changer->speed, 1);
}

}  // namespace

namespace {

TEST_F(RideCameraScene, TriigerCyclesTheMultiViewCamera) {
    GameObject* rig = GameObject::create("rig");
    auto* cam = rig->addComponent<MultiViewCamera>();
    for (int i = 0; i < 3; ++i) cam->views.push_back(GameObject::create("view")->transform());
    auto* trigger = GameObject::create("switch")->addComponent<Triiger>();
    GameObject* finish = GameObject::create("finish line");
    finish->setTag("Finish");
    auto* finishCollider = finish->addComponent<BoxCollider>();
    GameObject* other = GameObject::create("rock");
    auto* otherCollider = other->addComponent<BoxCollider>();
    // One frame lets the new components start before the handler is called.
    engine.runFrames(1);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        trigger->OnTriggerEnter(finishCollider);
        seen.push_back(cam->viewIndex);
    }
    // View numbers run from 1 to 3 and begin at 1, so four entries give 2, 3, then back to 1, then
    // 2.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));
    trigger->OnTriggerEnter(otherCollider);
    EXPECT_EQ(cam->viewIndex, 2) << "only the finish switches views";
    EXPECT_TRUE(Debug::capturedContains("Switch 3"));
}

TEST_F(RideCameraScene, PseudoIkPinsAfterTheFrame) {
    GameObject* point = GameObject::create("grip point");
    point->transform()->setPositionAndRotation({1, 2, 3}, Quaternion::euler(0, 0, 40));
    auto* pin = GameObject::create("hand")->addComponent<psuedoIk>();
    pin->IKPoint = point->transform();
    // A single frame must be enough: the pin copies position and rotation outright and doesn't
    // ease towards them.
    engine.runFrames(1);
    EXPECT_EQ(pin->transform()->position(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(pin->transform()->eulerAngles().z, 40, 1e-3);
}

}  // namespace
