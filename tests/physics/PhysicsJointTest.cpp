// Hinge and configurable joints: anchors hold under load, limits, springs, drives, and release.
#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/core/Mathf.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/HingeJoint.h"

namespace physics_test {
namespace {

class PhysicsJointTest : public PhysicsScene {
protected:
    // A 1 m bar hanging from a hinge about z at its top end, at `top`.
    HingeJoint* pendulum(const std::string& name, Vector3 top, float mass, Rigidbody* from = nullptr) {
        Rigidbody* bar = body(box(name, top - Vector3{0, 0.5f, 0}, {0.2f, 1, 0.2f}), mass);
        auto* hinge = bar->gameObject()->addComponent<HingeJoint>();
        // The anchor is in the bar's own space: half a metre above its centre is the top end,
        // which the placement above puts at top. With from left null the hinge holds the bar to
        // the world.
        hinge->setAnchor({0, 0.5f, 0});
        hinge->setAxis({0, 0, 1});
        hinge->setConnectedBody(from);
        return hinge;
    }
    // The two ends of a joint share one world point while it holds, so this distance is the gap in
    // metres that the load has opened.
    static float drift(const Joint* j) { return distance(j->worldAnchor(), j->worldConnectedAnchor()); }
};

struct LoadCase {
    const char* name;
    float mass;   // kg of each link
    int links;    // bars in the chain
    float push;   // N pushed down on the last link each step
    bool wheel;   // a wheel hinged at its centre below the last link, driven to its 60 rad/s cap
};

class PhysicsHingeLoadTest : public PhysicsJointTest, public ::testing::WithParamInterface<LoadCase> {};

// Builds a chain from the top down, swings it, then loads it for 10 s. The widest gap seen at a
// pin in that time is judged, not the state at the end.
TEST_P(PhysicsHingeLoadTest, AnchorHoldsWhileSwingingUnderLoad) {
    const LoadCase c = GetParam();
    std::vector<HingeJoint*> chain;
    Rigidbody* above = nullptr;
    for (int i = 0; i < c.links; ++i) {
        // Each top lies 1 m below the last, where the previous bar ends: 10, 9, 8. The first link
        // gets a null body above it and so hangs from the world.
        HingeJoint* h = pendulum("link" + std::to_string(i), {0, 10.0f - i, 0}, c.mass, above);
        chain.push_back(h);
        above = h->getComponent<Rigidbody>();
    }
    Rigidbody* last = above;
    Rigidbody* wheel = nullptr;
    if (c.wheel) {
        // With two links the bars span 10 to 8, so the wheel's centre goes to y = 8, on the lower
        // end of the last bar. Direction 2 puts the cylinder's axis along z, in line with the
        // axle.
        auto* rim = object("wheel", {0, 10.0f - c.links, 0})->addComponent<CylinderCollider>();
        rim->setRadius(0.35f);
        rim->setHeight(0.1f);
        rim->setDirection(2);
        wheel = body(rim, 2);
        wheel->setMaxAngularVelocity(60);
        auto* axle = wheel->gameObject()->addComponent<HingeJoint>();
        axle->setAxis({0, 0, 1});
        axle->setConnectedBody(last);
        chain.push_back(axle);
    }
    last->setVelocity({4, 0, 0});  // swing it
    float worst = 0;
    for (int i = 0; i < 500; ++i) {  // 10 s
        last->addForce({0, -c.push, 0});
        // That is -1.2 N·m·s a step on I = 0.5 · 2 · 0.35² = 0.1225, about 9.8 rad/s, so the wheel
        // meets its 60 rad/s cap in about seven steps and runs there for the rest.
        if (wheel) wheel->addTorque({0, 0, -60 * kStep}, ForceMode::Impulse);
        steps(1);
        for (const HingeJoint* h : chain) worst = std::max(worst, drift(h));
    }
    if (wheel) {
        EXPECT_NEAR(wheel->angularVelocity().z, -60, 1) << "the wheel spins at its cap";
    }
    EXPECT_LT(worst, 0.01f) << c.name << ": the links must stay on their pins (worst gap " << worst << " m)";
}

INSTANTIATE_TEST_SUITE_P(, PhysicsHingeLoadTest,
                         ::testing::Values(LoadCase{"pendulum", 10, 1, 0, false},
                                           LoadCase{"loaded_chain", 5, 3, 200, false},
                                           LoadCase{"light_chain_heavy_pull", 1, 2, 100, false},
                                           LoadCase{"spinning_wheel_under_load", 2, 2, 50, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsJointTest, HingeAngleIsPositiveForARightHandTurnAndStaysWithinLimits) {
    Physics::setGravity({});
    HingeJoint* h = pendulum("bar", {0, 5, 0}, 2);
    h->setUseLimits(true);
    h->setLimits({-30, 30});
    Rigidbody* bar = h->getComponent<Rigidbody>();
    // Spin is set but the bar's centre starts at rest, so the pin takes up part of it. The angle
    // after 0.1 s is therefore well under the 11 degrees that a steady 2 rad/s would give, and the
    // check asks for more than 1.
    bar->setAngularVelocity({0, 0, 2});
    steps(5);
    EXPECT_GT(h->angle(), 1) << "turning about +z counts positive";
    EXPECT_GT(h->velocity(), 0);
    float lo = 0, hi = 0;
    // The torque pushes one way for 2 s and then the other way for 2 s, so one run meets both
    // stops. Recording the extremes also shows a bounce past a limit.
    for (int i = 0; i < 200; ++i) {
        bar->addTorque({0, 0, i < 100 ? 20.0f : -20.0f});
        steps(1);
        lo = std::min(lo, h->angle());
        hi = std::max(hi, h->angle());
    }
    EXPECT_NEAR(hi, 30, 1.5f) << "pushed against the upper stop";
    EXPECT_NEAR(lo, -30, 1.5f) << "then against the lower stop";
}

// Gravity is off because a hanging load would hold the spring short of its target. The second
// target is set while the flap rests near 45, so the spring also has to pull it back through zero.
TEST_F(PhysicsJointTest, HingeSpringTurnsTowardsItsTarget) {
    Physics::setGravity({});
    HingeJoint* h = pendulum("flap", {0, 5, 0}, 1);
    h->setUseSpring(true);
    h->setSpring({50, 5, 45});
    steps(150);
    EXPECT_NEAR(h->angle(), 45, 1);
    h->setSpring({50, 5, -20});
    steps(150);
    EXPECT_NEAR(h->angle(), -20, 1);
}

TEST_F(PhysicsJointTest, DestroyingAJointReleasesTheBodiesAtOnce) {
    HingeJoint* top = pendulum("upper", {0, 10, 0}, 2);
    HingeJoint* grip = pendulum("lower", {0, 9, 0}, 2, top->getComponent<Rigidbody>());
    Rigidbody* lower = grip->getComponent<Rigidbody>();
    steps(10);
    EXPECT_EQ(world().jointCount(), 2);
    EXPECT_LT(drift(grip), 0.01f);
    destroy(grip);
    engine.tick(0.001f);  // no fixed step in this frame: the joint goes at its end
    EXPECT_EQ(world().jointCount(), 1) << "the constraint leaves the world with its component";
    steps(50);
    // The lower bar's centre starts at 8.5 and falls about 4.9 m in 1 s, to about 3.6; still
    // pinned, it would hang near 8.5.
    EXPECT_LT(lower->position().y, 4) << "the lower bar falls away";
    EXPECT_LT(drift(top), 0.01f) << "the upper bar still hangs from its pin";
}

TEST_F(PhysicsJointTest, DisablingAJointRemovesItAndEnablingRestoresTheSamePin) {
    HingeJoint* h = pendulum("bar", {0, 10, 0}, 2);
    steps(5);
    const Vector3 pin = h->worldConnectedAnchor();
    h->setEnabled(false);
    EXPECT_FALSE(h->isBuilt());
    steps(25);
    EXPECT_LT(h->getComponent<Rigidbody>()->position().y, 8.5f) << "free of its pin, the bar drops";
    // The bar goes back under its pin and loses its falling speed before the joint is enabled, so
    // the pin is not asked to close a gap or stop a fall.
    h->getComponent<Rigidbody>()->transform()->setPosition({0, 9.5f, 0});
    h->getComponent<Rigidbody>()->setVelocity({});
    h->setEnabled(true);
    steps(5);
    EXPECT_TRUE(h->isBuilt());
    expectNear(h->worldConnectedAnchor(), pin, 1e-5f, "the pin stays where the joint was first built");
}

TEST_F(PhysicsJointTest, JointToADestroyedBodyHoldsNothing) {
    HingeJoint* top = pendulum("upper", {0, 10, 0}, 2);
    HingeJoint* grip = pendulum("lower", {0, 9, 0}, 2, top->getComponent<Rigidbody>());
    steps(5);
    // A null connected body means the world, so a body that is destroyed must not be taken for one
    // that was not set. Half a second of free fall brings the lower bar from 8.5 to about 7.3.
    destroy(top->gameObject());
    steps(25);
    EXPECT_FALSE(grip->isBuilt());
    EXPECT_LT(grip->getComponent<Rigidbody>()->position().y, 8) << "it does not pin itself to the world instead";
}

// axis is the joint's x and secondary its y; z is their cross product. target is read in that
// frame, so worldShift is the same move written in world axes.
struct DriveCase {
    const char* name;
    Vector3 axis, secondary;
    float baseTurnZ;  // degrees the connected body is turned about z
    Vector3 target;
    Vector3 worldShift;  // where the body should end up, relative to where it started
};

class PhysicsDriveTest : public PhysicsJointTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(PhysicsDriveTest, TargetPositionMovesTheBodyInTheJointFrame) {
    const DriveCase c = GetParam();
    Physics::setGravity({});
    Rigidbody* bike = body(box("bike", {0, 0, 0}, {2, 0.5f, 0.5f}), 100);
    bike->setIsKinematic(true);
    // The bike is turned before the joint exists, so the joint frame is taken with the turn
    // already in place. A turn made beforehand must not change what the target means.
    bike->transform()->setRotation(Quaternion::euler(0, 0, c.baseTurnZ));
    Rigidbody* hips = body(sphere("hips", {0, 1, 0}, 0.15f), 8);
    auto* joint = hips->gameObject()->addComponent<ConfigurableJoint>();
    joint->setConnectedBody(bike);
    joint->setAxis(c.axis);
    joint->setSecondaryAxis(c.secondary);
    joint->setAngularXMotion(ConfigurableJointMotion::Locked);
    joint->setAngularYMotion(ConfigurableJointMotion::Locked);
    joint->setAngularZMotion(ConfigurableJointMotion::Locked);
    const JointDrive drive{2000, 200, 1e6f};
    joint->setXDrive(drive);
    joint->setYDrive(drive);
    joint->setZDrive(drive);
    steps(5);
    const Vector3 start = hips->position();
    joint->setTargetPosition(c.target);
    steps(150);
    expectNear(joint->currentOffset(), c.target, 0.005f, std::string(c.name) + ": offset in the joint frame");
    expectNear(hips->position() - start, c.worldShift, 0.005f, std::string(c.name) + ": shift in the world");
    joint->setTargetPosition({});
    steps(150);
    expectNear(hips->position(), start, 0.005f, std::string(c.name) + ": back to the rest pose");
}

// For joint_x_along_world_y, 0.25 along the joint's x is 0.25 along world y. For
// frame_z_is_x_cross_y, (0, 1, 0) × (1, 0, 0) = (0, 0, -1), so 0.2 along the joint's z is -0.2 in
// the world.
INSTANTIATE_TEST_SUITE_P(
    , PhysicsDriveTest,
    ::testing::Values(DriveCase{"lean_back", {1, 0, 0}, {0, 1, 0}, 0, {-0.3f, 0, 0}, {-0.3f, 0, 0}},
                      DriveCase{"lean_forward_and_down", {1, 0, 0}, {0, 1, 0}, 0, {0.2f, -0.1f, 0}, {0.2f, -0.1f, 0}},
                      DriveCase{"joint_x_along_world_y", {0, 1, 0}, {1, 0, 0}, 0, {0.25f, 0, 0}, {0, 0.25f, 0}},
                      DriveCase{"frame_z_is_x_cross_y", {0, 1, 0}, {1, 0, 0}, 0, {0, 0, 0.2f}, {0, 0, -0.2f}},
                      DriveCase{"frame_fixed_at_build", {1, 0, 0}, {0, 1, 0}, 90, {0.3f, 0, 0}, {0.3f, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsJointTest, DriveFrameTurnsWithTheConnectedBody) {
    Physics::setGravity({});
    Rigidbody* bike = body(box("bike", {0, 0, 0}, {2, 0.5f, 0.5f}), 100);
    bike->setIsKinematic(true);
    Rigidbody* hips = body(sphere("hips", {0, 1, 0}, 0.15f), 8);
    auto* joint = hips->gameObject()->addComponent<ConfigurableJoint>();
    joint->setConnectedBody(bike);
    joint->setAngularXMotion(ConfigurableJointMotion::Locked);
    joint->setAngularYMotion(ConfigurableJointMotion::Locked);
    joint->setAngularZMotion(ConfigurableJointMotion::Locked);
    joint->setXDrive({2000, 200, 1e6f});
    joint->setYDrive({2000, 200, 1e6f});
    steps(5);
    // The bike pitches a quarter turn nose-up; the rider's frame turns with it.
    for (int i = 1; i <= 50; ++i) {
        bike->transform()->setRotation(Quaternion::euler(0, 0, 90.0f * i / 50));
        steps(1);
    }
    joint->setTargetPosition({0.3f, 0, 0});
    steps(150);
    expectNear(joint->currentOffset(), {0.3f, 0, 0}, 0.005f, "offset in the turned joint frame");
    // Anchor (0, 1, 0) and target (0.3, 0, 0), both turned 90° about z.
    expectNear(hips->position(), {-1, 0.3f, 0}, 0.01f, "the hips sit forward along the turned bike");
}

TEST_F(PhysicsJointTest, LimitedAxisStopsTheDriveAtTheLinearLimit) {
    Physics::setGravity({});
    Rigidbody* hips = body(sphere("hips", {0, 1, 0}, 0.15f), 8);
    auto* joint = hips->gameObject()->addComponent<ConfigurableJoint>();
    joint->setXMotion(ConfigurableJointMotion::Limited);
    joint->setYMotion(ConfigurableJointMotion::Locked);
    joint->setZMotion(ConfigurableJointMotion::Locked);
    joint->setLinearLimit(0.2f);
    joint->setXDrive({2000, 200, 1e6f});
    joint->setTargetPosition({0.5f, 0.5f, 0});
    steps(150);
    EXPECT_NEAR(joint->currentOffset().x, 0.2f, 0.01f) << "held at the limit";
    EXPECT_NEAR(joint->currentOffset().y, 0, 0.005f) << "a locked axis ignores the target";
}

TEST_F(PhysicsJointTest, DriveForceIsCappedByMaximumForce) {
    Physics::setGravity({});
    Rigidbody* hips = body(sphere("hips", {0, 1, 0}, 0.15f), 10);
    hips->setDrag(0);
    auto* joint = hips->gameObject()->addComponent<ConfigurableJoint>();
    // Over 5 m the spring alone would ask for 500000 N. Capped at 20 N it gives the 10 kg body 2
    // m/s², and with no damper or drag 0.2 s of that makes 0.4 m/s.
    joint->setXDrive({1e5f, 0, 20});  // stiff, but at most 20 N
    joint->setTargetPosition({5, 0, 0});
    steps(10);  // 0.2 s at 2 m/s² from rest
    EXPECT_NEAR(hips->velocity().x, 0.4f, 0.01f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Projection: a light part hinged to a heavy one and shaken hard, at the few sub-steps a race runs.
class PhysicsJointProjectionTest : public PhysicsJointTest {
protected:
    void SetUp() override {
        // The base set-up runs first so that the two settings below are the ones that stay.
        PhysicsJointTest::SetUp();
        Physics::setSubSteps(2);
        world().setSolverIterations(10);
    }

    // A 40 kg block with a 0.3 kg bar hanging from it at `at`; returns the bar's hinge.
    HingeJoint* heavyWithLightBar(const std::string& name, Vector3 at, float projection) {
        // The block's centre is 0.3 m above the pin, so its bottom face lies at the given point,
        // where the bar's top is hinged. At 40 to 0.3 kg the block outweighs the bar about 133
        // times.
        Rigidbody* heavy = body(box(name + " block", at + Vector3{0, 0.3f, 0}, {1, 0.6f, 0.6f}), 40);
        HingeJoint* h = pendulum(name + " bar", at, 0.3f, heavy);
        h->setProjectionDistance(projection);
        return h;
    }

    // Shakes the block up and down every step while the bar is yanked sideways; the worst gap
    // at the bar's pin.
    float shake(HingeJoint* h, int stepCount) {
        Rigidbody* heavy = h->connectedBody();
        Rigidbody* bar = h->getComponent<Rigidbody>();
        float worst = 0;
        for (int i = 0; i < stepCount; ++i) {
            // The block changes direction at each step and the bar at every second one, so the two
            // pass through the four combinations of signs. An impulse of 8 N·s changes the speed
            // of the 0.3 kg bar by about 27 m/s.
            heavy->setVelocity({0, i % 2 ? 12.0f : -12.0f, 0});
            bar->addForce({i % 4 < 2 ? 8.0f : -8.0f, 0, 0}, ForceMode::Impulse);
            steps(1);
            worst = std::max(worst, drift(h));
        }
        return worst;
    }
};

TEST_F(PhysicsJointProjectionTest, KeepsALightPartOnAHeavyOneWithinItsDistance) {
    Physics::setGravity({});
    struct Case {
        const char* what;
        float projection;
        float within;
    } cases[] = {{"held by the solver alone", 0, 1e9f}, {"projected within 2 mm", 0.002f, 0.0025f}};
    float unprojected = 0;
    for (const Case& c : cases) {
        HingeJoint* h = heavyWithLightBar(c.what, {c.projection > 0 ? 20.0f : 0.0f, 10, 0}, c.projection);
        const float worst = shake(h, 100);
        if (c.projection == 0) unprojected = worst;
        EXPECT_LT(worst, c.within) << c.what;
    }
    EXPECT_GT(unprojected, 0.01f) << "the shaking opens an unprojected pin, so the case above shows projection at work";
}

TEST_F(PhysicsJointProjectionTest, APartPressedOnTheGroundIsNotPushedIntoIt) {
    ground();
    // A wheel on the ground under a heavy block on its axle, the block slammed down.
    Rigidbody* wheel = body(sphere("wheel", {0, 0.35f, 0}, 0.35f), 1.2f);
    Rigidbody* block = body(box("block", {0, 0.95f, 0}, {0.8f, 0.6f, 0.4f}), 30);
    auto* axle = wheel->gameObject()->addComponent<HingeJoint>();
    axle->setAxis({0, 0, 1});
    axle->setAnchor({0, 0, 0});
    axle->setConnectedBody(block);
    axle->setProjectionDistance(0.002f);
    steps(10);
    float lowest = 1;
    for (int i = 0; i < 50; ++i) {
        // The block is slammed down five times while the wheel is on the ground. Closing the pin
        // by moving the light wheel would press it into the ground, so the gap must be closed by
        // moving the block.
        if (i % 10 == 0) block->setVelocity({0, -6, 0});
        steps(1);
        lowest = std::min(lowest, wheel->position().y);
    }
    EXPECT_GT(lowest, 0.35f - 0.03f) << "the wheel stays on the ground's face; the block comes to it";
    EXPECT_LT(drift(axle), 0.0025f);
}

TEST_F(PhysicsJointProjectionTest, OneAssemblysPassesNeverChangeAnothersRide) {
    Physics::setGravity({});
    // The same quiet assembly, once beside a still one and once beside a shaken one.
    Vector3 quietEnd[2];
    for (int run = 0; run < 2; ++run) {
        HingeJoint* quiet = heavyWithLightBar("quiet", {0, 10, 0}, 0.002f);
        HingeJoint* other = heavyWithLightBar("other", {10, 10, 0}, 0.002f);
        Rigidbody* bar = quiet->getComponent<Rigidbody>();
        bar->setVelocity({3, 0, 0});
        for (int i = 0; i < 60; ++i) {
            if (run == 1) other->connectedBody()->setVelocity({0, i % 2 ? 12.0f : -12.0f, 0});
            steps(1);
        }
        quietEnd[run] = bar->position();
        // Both assemblies are destroyed, blocks and bars, and a step lets them leave the world, so
        // the second run starts with none of the first left over.
        for (HingeJoint* h : {quiet, other}) {
            destroy(h->connectedBody()->gameObject());
            destroy(h->gameObject());
        }
        steps(1);
    }
    // The comparison is exact, with no tolerance: the shaken neighbour must not alter the quiet
    // bar's path by even one rounding step.
    EXPECT_EQ(quietEnd[0].x, quietEnd[1].x);
    EXPECT_EQ(quietEnd[0].y, quietEnd[1].y);
}

}  // namespace
}  // namespace physics_test
