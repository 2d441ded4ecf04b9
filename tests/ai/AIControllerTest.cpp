/*
 * Checks how the opponent's bike is put together and how it rides when nothing steers it. The
 * first test inspects the inactive object from buildOpponentBike and measures it against an
 * instance of the player's bike template. The other two place and activate it with addOpponent,
 * step the simulation with run, and then read its state through ai(), which is the controller's
 * static instance and so is empty until the bike is active. addOpponent also stores the bike in
 * race, so the track has to be built before it is called.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "ride/BodyTrigger.h"
#include "ride/CameraPostion.h"
#include "tests/ai/AIOpponentFixture.h"

using namespace engine;

namespace {

class AIControllerRide : public AIOpponentFixture {};

TEST_F(AIControllerRide, TheOpponentBikeIsBuiltInactiveWithItsOwnKit) {
    buildTrack();
    GameObject* o = scenes::buildOpponentBike("trial", 60);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->activeSelf()) << "built inactive; the race activates it";
    EXPECT_EQ(o->getComponent<Motorcycle_Controller>(), nullptr) << "no player controls";
    auto* c = o->getComponent<AIController>();
    ASSERT_NE(c, nullptr);
    // The position among the children matters: addOpponent also takes child 1 as the body, and the
    // rider's mass below is summed from child 0 of the player's bike. Reordering the children
    // breaks both.
    EXPECT_EQ(c->body->gameObject(), o->transform()->getChild(1)->gameObject()) << "child 1 is the body";
    EXPECT_TRUE(c->frontFork && c->rearFork && c->frontWheel && c->rearWheel);
    // Its rider never comes off, so it rides as part of the frame: no joints, no bodies of its
    // own, its limbs' mass carried by the frame.
    EXPECT_FALSE(c->hips || c->leftHand || c->rightHand || c->leftFoot || c->rightFoot);
    EXPECT_EQ(o->getComponentsInChildren<BodyTrigger>(true).size(), 0u) << "the opponent's rider never crashes";
    EXPECT_EQ(o->getComponentsInChildren<CameraPostion>(true).size(), 0u) << "the chase camera follows the player only";
    const int aiLayer = Layers::nameToLayer("AI");
    for (Collider* col : o->getComponentsInChildren<Collider>(true))
        EXPECT_EQ(col->gameObject()->layer(), aiLayer) << col->gameObject()->name();
    for (Rigidbody* rb : {c->body.get(), c->frontFork.get(), c->rearFork.get(), c->frontWheel.get(), c->rearWheel.get()})
        EXPECT_EQ(rb->gameObject()->tag(), "AI") << rb->gameObject()->name();
    EXPECT_FALSE(AIController::instance) << "nothing of it wakes while inactive";
    EXPECT_FALSE(Motorcycle_Controller::instance);

    // Created only now because the check above needs a scene in which no player controller has set
    // its static instance.
    GameObject* player = scenes::bikeTemplate("trial").instantiate();
    const Motorcycle_Controller* pc = player->getComponent<Motorcycle_Controller>();
    ASSERT_NE(pc, nullptr);
    const Transform* torso = c->body->transform()->find("torso");
    ASSERT_NE(torso, nullptr) << "the limbs ride on the frame";
    EXPECT_EQ(torso->gameObject()->getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(o->getComponentsInChildren<Joint>(true).size(), 4u) << "only the forks' and wheels' joints";
    float riderMass = 0;
    for (const Rigidbody* rb : player->transform()->getChild(0)->gameObject()->getComponentsInChildren<Rigidbody>(true))
        riderMass += rb->mass();
    // Guards the next check: if child 0 held no bodies the sum would be 0, and the comparison
    // would merely say that the two frames weigh the same.
    EXPECT_GT(riderMass, 1.0f);
    EXPECT_NEAR(c->body->mass(), pc->body->mass() + riderMass, 1e-3f);
    EXPECT_GT(c->body->centerOfMass().y, 0.05f) << "the frame's centre of mass rises to the rider's";

    // Another colour than the player's bike.
    auto tankColor = [](GameObject* b) {
        return b->transform()->getChild(1)->find("tank")->gameObject()->getComponent<MeshRenderer>()->color();
    };
    const Color a = tankColor(player), b = tankColor(o);
    // One differing channel is enough to count as another colour.
    EXPECT_FALSE(a.r == b.r && a.g == b.g && a.b == b.b) << "the opponent's bike looks different";
}

TEST_F(AIControllerRide, HeldThrottleAloneRidesItForwardUpright) {
    buildTrack();
    addOpponent(0);
    run(5);
    ASSERT_NE(ai(), nullptr);
    EXPECT_TRUE(ai()->accelerate);
    // More than 30 units in 5 s means an average above 6 units a second, and the next check wants
    // over 8 at the end, so the bike must still be moving well.
    EXPECT_GT(opponentX(), 30) << "five seconds of held throttle cover real ground";
    EXPECT_GT(ai()->body->velocity().x, 8);
    // deltaAngle gives the signed shortest turn from 0, so a slight backward lean reported as 350
    // degrees becomes -10 and counts as a tilt of 10, not 350.
    const float tilt = std::fabs(Mathf::deltaAngle(0, ai()->body->transform()->eulerAngles().z));
    EXPECT_LT(tilt, 30) << "without lean requests it stays on its wheels";
    EXPECT_FALSE(ai()->inAir) << "the short probe sees the ground under the rear wheel";
    EXPECT_TRUE(ai()->onGround);
    EXPECT_FLOAT_EQ(ai()->rearWheel->maxAngularVelocity(), 60) << "spin cap fixed from the drive at start";
}

TEST_F(AIControllerRide, ItRidesThroughThePlayersBikeAndRider) {
    buildTrack();
    // The parked bike stands at x 6 on the opponent's path from 0 to beyond 20, so the opponent
    // cannot pass the distance check without going through it.
    addBike(6);  // parked in the way
    addOpponent(0);
    run(4);
    EXPECT_GT(opponentX(), 20) << "the opponent passes through the player's bike";
    EXPECT_FALSE(Motorcycle_Controller::crash) << "the player's rider is not hit by it";
    EXPECT_LT(std::fabs(bodyX() - 6), 0.5f) << "the parked bike is not pushed";
}

}  // namespace
