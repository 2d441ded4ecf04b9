/*
 * Checks how volumes on the track change the passing bike: its drag, its rotation locks, its speed
 * and the pull on the rider's hip joint. The lock and contact tests call a volume's trigger
 * handlers directly with the body's collider, so the volumes can stand far from the bike at x 0
 * and nothing has to ride to them. State passes between volumes through what one records and a
 * later one reads, so the order of building and passing matters. The lean tests also tick the
 * engine, because the pull is applied in physics steps.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/track/TrackSceneFixture.h"
#include "track/ControlBike.h"
#include "track/EnableRot.h"
#include "track/FreezeRot.h"
#include "track/LeftLean.h"
#include "track/NormalBike.h"
#include "track/RightLean.h"

using namespace engine;

namespace {

// Keeps the bike in the x-y plane: it can still move along x and y and turn about z. With z
// rotation free, freezeRotation() is expected to read false under these locks alone.
constexpr unsigned kPlanar = RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationY;

// The volumes' rules, with the contact handed over directly: the body's collider enters.
class TrackBodyVolumes : public TrackSceneFixture {
protected:
    void SetUp() override {
        buildTrack();
        addBike(0);
        // Five steps of 0.02 s, so the bike's components have started before a test changes the
        // body or reads the controller.
        run(0.1f);
    }
    Collider* bodyCollider() const { return race->body->getComponent<Collider>(); }
    template <class T>
    T* volume(const std::string& json) {
        return build(json)->getComponent<T>();
    }
    // Sends enter and exit back to back with no physics step between, so what a test reads next is
    // the handlers' work alone.
    void pass(track::TrackVolume* v) {
        v->OnTriggerEnter(bodyCollider());
        v->OnTriggerExit(bodyCollider());
    }
};

TEST_F(TrackBodyVolumes, ControlBikeThenNormalBikeLockAndGiveBackTheRotation) {
    struct Case {
        bool dontRot;
        bool lockedBetween;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dontRot ? "dontRot" : "rotation free");
        bodyRb()->setConstraints(kPlanar);
        auto* control = volume<ControlBike>(std::string(R"({"type": "ControlBike", "center": [50, 1], "size": [1, 2],
            "angularDrag": 2.5, "drag": 0.75, "dontRot": )") + (c.dontRot ? "true" : "false") + "}");
        pass(control);
        EXPECT_EQ(control->body.get(), race->body.get());
        // Recorded in both cases, also where dontRot is false and no lock is added.
        EXPECT_EQ(ControlBike::origonal, kPlanar) << "the locks before the stretch are recorded";
        EXPECT_EQ(bodyRb()->freezeRotation(), c.lockedBetween);
        EXPECT_FLOAT_EQ(bodyRb()->angularDrag(), 2.5f);
        EXPECT_FLOAT_EQ(bodyRb()->drag(), 0.75f);
        EXPECT_FLOAT_EQ(controller()->speed, 40);

        // Something else changes the locks in between: only a dontRot stretch gives them back.
        bodyRb()->setConstraints(kPlanar | RigidbodyConstraints::FreezePositionY);
        auto* normal = volume<NormalBike>(R"({"type": "NormalBike", "center": [60, 1], "size": [1, 2], "angularDrag": 0.05, "drag": 0.1})");
        pass(normal);
        EXPECT_EQ(bodyRb()->constraints(), c.dontRot ? kPlanar : (kPlanar | RigidbodyConstraints::FreezePositionY));
        EXPECT_FLOAT_EQ(controller()->speed, 60);
        EXPECT_FLOAT_EQ(Physics::gravity().y, -12);
        EXPECT_FLOAT_EQ(bodyRb()->angularDrag(), 0.05f);
        EXPECT_FLOAT_EQ(bodyRb()->drag(), 0.1f);
        EXPECT_EQ(Debug::capturedContains("Normal Bike "), c.dontRot);
        // The second case expects no such message, so the first one's must not linger in the
        // capture.
        Debug::clearCapture();
    }
}

TEST_F(TrackBodyVolumes, FreezeRotThenEnableRotRestoreLocksAndClearDrag) {
    bodyRb()->setConstraints(kPlanar);
    bodyRb()->setDrag(1.5f);
    auto* freeze = volume<FreezeRot>(R"({"type": "FreezeRot", "center": [50, 1], "size": [1, 2]})");
    pass(freeze);
    EXPECT_TRUE(bodyRb()->freezeRotation());
    EXPECT_FLOAT_EQ(bodyRb()->drag(), 5);
    EXPECT_EQ(freeze->origonal, kPlanar);
    auto* enable = volume<EnableRot>(R"({"type": "EnableRot", "center": [60, 1], "size": [1, 2]})");
    pass(enable);
    EXPECT_EQ(bodyRb()->constraints(), kPlanar) << "the locks from before the freeze";
    EXPECT_FLOAT_EQ(bodyRb()->drag(), 0) << "drag 0, not the 1.5 it had before";
}

TEST_F(TrackBodyVolumes, EnableRotBeforeTheLastFreezeRotRestoresNoLocks) {
    bodyRb()->setConstraints(kPlanar);
    auto* first = volume<FreezeRot>(R"({"type": "FreezeRot", "center": [50, 1], "size": [1, 2]})");
    // Building it is enough to make it the one EnableRot reads, though it holds no recorded locks.
    volume<FreezeRot>(R"({"type": "FreezeRot", "center": [90, 1], "size": [1, 2]})");  // built last, not yet passed
    pass(first);
    // EnableRot writes the recorded value over all the locks, so even the planar ones are gone
    // afterwards.
    pass(volume<EnableRot>(R"({"type": "EnableRot", "center": [60, 1], "size": [1, 2]})"));
    EXPECT_EQ(bodyRb()->constraints(), RigidbodyConstraints::None) << "the last-built FreezeRot recorded nothing";
}

TEST_F(TrackBodyVolumes, LeanVolumesAddOneHipStepPerPhysicsStepEach) {
    ConfigurableJoint* hips = controller()->hips.get();
    ASSERT_NE(hips, nullptr);
    const Vector3 goal = controller()->leanBackwardTargetPosition;
    // No contact is sent to these three; the held lean arms them from afar.
    for (float x : {50.0f, 60.0f, 70.0f})
        build(R"({"type": "LeftLean", "center": [)" + std::to_string(x) + R"(, 1], "size": [1, 2]})");
    lean(-1);  // hold lean back
    run(0.1f);
    // Each hip step covers the fraction t of the distance left, so n steps leave (1 - t)^n. With t
    // = 0.1, four steps would leave 0.656 and eight 0.43.
    const float t = Mathf::clamp01(controller()->leanSpeed * kStep);
    hips->setTargetPosition({0, 0, 0});
    engine_.tick(kStep);
    const float remaining = (goal - hips->targetPosition()).magnitude() / goal.magnitude();
    EXPECT_NEAR(remaining, std::pow(1 - t, 4.0f), 1e-4f) << "the bike's own step and one per lean volume";
    // A long frame of two physics steps (30 frames a second) takes them twice, as two frames do.
    hips->setTargetPosition({0, 0, 0});
    engine_.tick(2 * kStep);
    const float afterTwo = (goal - hips->targetPosition()).magnitude() / goal.magnitude();
    EXPECT_NEAR(afterTwo, std::pow(1 - t, 8.0f), 1e-4f) << "per physics step, not per drawn frame";


    // The rider comes off: the hip joint goes, and the volumes, still armed by the held lean,
    // have nothing left to pull.
    Motorcycle_Controller::crash = true;
    run(0.1f);
    // Ask the controller's handle from here on, not the local pointer, which still holds the old
    // address.
    EXPECT_FALSE(controller()->hips);
    run(0.2f);
    EXPECT_TRUE(controller()->left) << "the lean is still held";
}

TEST_F(TrackBodyVolumes, LeanContactsForceTheLeanFlags) {
    auto* left = volume<LeftLean>(R"({"type": "LeftLean", "center": [50, 1], "size": [1, 2]})");
    auto* right = volume<RightLean>(R"({"type": "RightLean", "center": [60, 1], "size": [1, 2]})");
    EXPECT_FALSE(left->leftLean);
    pass(left);
    EXPECT_TRUE(left->leftLean);
    EXPECT_TRUE(controller()->left && controller()->leftORright);
    pass(right);
    EXPECT_TRUE(right->rightLean);
    EXPECT_TRUE(controller()->right && controller()->leftORright);
    // No axis is held, so reading the input clears the flags that the contacts forced.
    engine_.tick(kStep);
    EXPECT_FALSE(controller()->left || controller()->right) << "the next frame's input overwrites the forced lean";
    EXPECT_TRUE(left->leftLean && right->rightLean) << "the volumes stay armed";
}

TEST_F(TrackBodyVolumes, PassedLeanVolumeKeepsPullingWithoutInput) {
    ConfigurableJoint* hips = controller()->hips.get();
    auto* right = volume<RightLean>(R"({"type": "RightLean", "center": [60, 1], "size": [1, 2]})");
    pass(right);
    // Lets the input clear the forced flag first, so that only the volume pulls in the measured
    // step.
    engine_.tick(kStep);
    const Vector3 goal = controller()->leanForwardTargetPosition;
    hips->setTargetPosition({0, 0, 0});
    engine_.tick(kStep);
    const float t = Mathf::clamp01(controller()->leanSpeed * kStep);
    const float remaining = (goal - hips->targetPosition()).magnitude() / goal.magnitude();
    // Had the bike pulled too, (1 - t)^2 would remain: 0.81 instead of 0.9 for t = 0.1.
    EXPECT_NEAR(remaining, 1 - t, 1e-4f) << "one step from the passed volume alone";
}

}  // namespace
