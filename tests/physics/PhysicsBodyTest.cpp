// Rigid-body motion: gravity, resting contact, drag, locks, the angular-speed cap, force modes,
// time scale, and the transform sync in both directions.
#include <cmath>

#include "PhysicsTestScene.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"

namespace physics_test {
namespace {

class PhysicsBodyTest : public PhysicsScene {};

struct FallCase {
    Vector3 gravity;
};

class PhysicsFreeFallTest : public PhysicsScene, public ::testing::WithParamInterface<FallCase> {};

TEST_P(PhysicsFreeFallTest, FollowsGravityForOneSecond) {
    const Vector3 g = GetParam().gravity;
    Physics::setGravity(g);
    Rigidbody* rb = body(sphere("ball", {0, 100, 0}, 0.5f), 3);
    steps(50);  // 1 s
    // Semi-implicit Euler: exact velocity, position off by g·h·t/2 with h the sub-step.
    expectNear(rb->velocity(), g, 1e-3f, "velocity after 1 s of free fall");
    const float h = kStep / static_cast<float>(Physics::subSteps());
    // Summing g·h²·(1 + 2 + … + n) over n sub-steps gives g·t²/2 plus g·h·t/2, and t is 1 here.
    // With gravity -9.81 and a sub-step of 0.02 that would be 100 - 4.905 - 0.0981 = 94.9969,
    // where the continuous formula gives 95.095.
    const Vector3 expected = Vector3{0, 100, 0} + g * 0.5f + g * (0.5f * h);
    expectNear(rb->transform()->position(), expected, 1e-3f, "the transform follows the falling body");
}

INSTANTIATE_TEST_SUITE_P(, PhysicsFreeFallTest,
                         ::testing::Values(FallCase{{0, -9.81f, 0}}, FallCase{{0, -13, 0}},
                                           FallCase{{0, -9.18f, 0}}, FallCase{{2, -4, 1}}));

// The default has to be read before setGravity changes it. The new value is set before the load,
// and a step follows the load, so a reset during that scene change would show.
TEST_F(PhysicsBodyTest, GravityStartsAtEarthAndOutlivesSceneLoads) {
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -9.81f, 0}));
    SceneManager::addToBuild("a", [] {});
    Physics::setGravity({0, -12, 0});
    SceneManager::loadScene("a");
    steps(1);
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -12, 0}));
}

TEST_F(PhysicsBodyTest, BoxComesToRestOnStaticGround) {
    ground();
    Rigidbody* rb = body(box("crate", {0, 3, 0}, {1, 1, 1}), 5);
    // The crate's bottom starts at 2.5 m, and that drop takes about 0.71 s, so more than 2 s
    // remain for it to settle. Its centre then rests half its height above the ground, at 0.5.
    steps(150);  // 3 s
    EXPECT_NEAR(rb->transform()->position().y, 0.5f, 0.02f) << "the crate should sit on the ground, not in it";
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
}

struct DragCase {
    float drag;
    int steps;
};

class PhysicsDragTest : public PhysicsScene, public ::testing::WithParamInterface<DragCase> {};

// With gravity off, drag is the one thing left that changes the two speeds. They are given the
// same drag value and so must shrink by the same factor.
TEST_P(PhysicsDragTest, ScalesVelocityByOneOverOnePlusDragDtEachStep) {
    const DragCase c = GetParam();
    Physics::setGravity({});
    Rigidbody* rb = freeBody("puck", {});
    rb->setDrag(c.drag);
    rb->setAngularDrag(c.drag);
    rb->setMaxAngularVelocity(100);
    rb->setVelocity({10, 0, 0});
    rb->setAngularVelocity({0, 0, 4});
    steps(c.steps);
    // For drag 5 one step divides by 1 + 5 · 0.02 = 1.1, and ten steps leave 0.3855 of the speed:
    // 3.855 m/s and 1.542 rad/s.
    const float factor = std::pow(1.0f / (1.0f + c.drag * kStep), static_cast<float>(c.steps));
    EXPECT_NEAR(rb->velocity().x, 10 * factor, 1e-3f * 10);
    EXPECT_NEAR(rb->angularVelocity().z, 4 * factor, 1e-3f * 4);
}

// Drag 0 must change nothing over 25 steps. Drag 1000 divides by 21 at each step, so the speed
// shrinks to 1/9261 without changing sign; multiplying by 1 - drag · dt would instead give a
// factor of -19 and blow up.
INSTANTIATE_TEST_SUITE_P(, PhysicsDragTest,
                         ::testing::Values(DragCase{0, 25}, DragCase{0.5f, 10}, DragCase{5, 10}, DragCase{10, 50},
                                           DragCase{1000, 3}));

// The frozen arrays spell out, in x, y, z order, what the flags should do. They have to agree with
// flags, since the test compares against the arrays and does not decode the bits.
struct LockCase {
    const char* name;
    unsigned flags;
    bool posFrozen[3];
    bool rotFrozen[3];
};

class PhysicsLockTest : public PhysicsScene, public ::testing::WithParamInterface<LockCase> {};

// Pushes a crate for 0.4 s and checks that locked axes stay at zero and free positions do move.
// The 30 N upward beats the crate's weight of about 19.6 N, so with y free it rises roughly 0.4 m
// and keeps clear of the ground.
TEST_P(PhysicsLockTest, FrozenAxesNeitherMoveNorTurn) {
    const LockCase c = GetParam();
    ground();
    Rigidbody* rb = body(box("crate", {0, 2, 0}, {1, 1, 1}), 2);
    rb->setConstraints(c.flags);
    rb->setAngularDrag(0);
    const Vector3 p0 = rb->position();
    // The offset crossed with the force gives a torque of (-27, 6, 21) N·m, with no zero part, so
    // a missing rotation lock shows on whichever axis it concerns.
    for (int i = 0; i < 20; ++i) {
        // Pushed off-centre along every axis: it would both move and spin.
        rb->addForceAtPosition({30, 30, 30}, rb->position() + Vector3{0.3f, -0.4f, 0.5f});
        steps(1);
    }
    const Vector3 d = rb->position() - p0;
    const float moved[3] = {d.x, d.y, d.z};
    const Vector3 w = rb->angularVelocity();
    const float spin[3] = {w.x, w.y, w.z};
    const Vector3 e = rb->rotation().eulerAngles();
    const float turned[3] = {e.x, e.y, e.z};
    for (int a = 0; a < 3; ++a) {
        if (c.posFrozen[a]) {
            EXPECT_FLOAT_EQ(moved[a], 0) << c.name << ": position axis " << a << " is locked";
        } else {
            EXPECT_GT(std::fabs(moved[a]), 0.01f) << c.name << ": position axis " << a << " is free";
        }
        // A free rotation axis is left unchecked. A locked one must show neither spin nor a turn
        // already made, because a spin cleared at the end would hide the turn.
        if (c.rotFrozen[a]) {
            EXPECT_FLOAT_EQ(spin[a], 0) << c.name << ": rotation axis " << a << " is locked";
            EXPECT_FLOAT_EQ(turned[a], 0) << c.name << ": rotation axis " << a << " is locked";
        }
    }
}

namespace RC = RigidbodyConstraints;
INSTANTIATE_TEST_SUITE_P(
    , PhysicsLockTest,
    ::testing::Values(LockCase{"none", RC::None, {false, false, false}, {false, false, false}},
                      LockCase{"position y", RC::FreezePositionY, {false, true, false}, {false, false, false}},
                      LockCase{"position x and z", RC::FreezePositionX | RC::FreezePositionZ, {true, false, true},
                               {false, false, false}},
                      LockCase{"2D bike", RC::FreezePositionZ | RC::FreezeRotationX | RC::FreezeRotationY,
                               {false, false, true}, {true, true, false}},
                      LockCase{"rotation", RC::FreezeRotation, {false, false, false}, {true, true, true}},
                      LockCase{"all", RC::FreezeAll, {true, true, true}, {true, true, true}}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(PhysicsBodyTest, FreezeRotationSetsAndClearsOnlyTheRotationBits) {
    Rigidbody* rb = freeBody("wheel", {});
    rb->setConstraints(RC::FreezePositionZ);
    const unsigned recorded = rb->constraints();
    rb->setFreezeRotation(true);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->constraints(), RC::FreezePositionZ | RC::FreezeRotation);
    rb->setConstraints(recorded);  // restoring the recorded flags lets it turn again
    EXPECT_FALSE(rb->freezeRotation());
    rb->setConstraints(RC::FreezeRotationX | RC::FreezeRotationY);
    EXPECT_FALSE(rb->freezeRotation()) << "two of three rotation bits is not a frozen rotation";
    // Two rotation bits are set at this point, so clearing must remove a partial lock as well as a
    // full one and leave no bits behind.
    rb->setFreezeRotation(false);
    EXPECT_EQ(rb->constraints(), RC::None);
}

TEST_F(PhysicsBodyTest, FrozenWheelStopsAtOnceAndSpinsAgainWhenReleased) {
    Physics::setGravity({});
    Rigidbody* wheel = body(sphere("wheel", {}, 0.35f), 2);
    wheel->setAngularVelocity({0, 0, -5});
    // Locking comes after the spin is set, and the check follows with no step between, so the
    // setter itself has to clear the spin.
    wheel->setFreezeRotation(true);
    EXPECT_EQ(wheel->angularVelocity(), Vector3{}) << "a locked wheel does not keep spinning";
    wheel->addTorque({0, 0, -3}, ForceMode::Impulse);
    steps(2);
    EXPECT_EQ(wheel->angularVelocity(), Vector3{});
    wheel->setFreezeRotation(false);
    wheel->addTorque({0, 0, -3}, ForceMode::Impulse);
    steps(1);
    EXPECT_LT(wheel->angularVelocity().z, -0.1f);
}

// A negative max means the body keeps its default cap, which the test takes to be 7 rad/s.
struct CapCase {
    float max;
    float impulse;
};

class PhysicsAngularCapTest : public PhysicsScene, public ::testing::WithParamInterface<CapCase> {};

TEST_P(PhysicsAngularCapTest, AngularSpeedNeverExceedsTheCap) {
    const CapCase c = GetParam();
    Physics::setGravity({});
    Rigidbody* rb = body(sphere("wheel", {}, 0.35f), 2);
    rb->setAngularDrag(0);
    if (c.max >= 0) rb->setMaxAngularVelocity(c.max);
    const float cap = c.max >= 0 ? c.max : 7.0f;
    float peak = 0;
    for (int i = 0; i < 20; ++i) {
        rb->addTorque({0, 0, -c.impulse}, ForceMode::Impulse);
        steps(1);
        // The peak is taken after each step, so a brief overshoot fails even if the wheel has
        // slowed to the cap by the end.
        peak = std::max(peak, rb->angularVelocity().magnitude());
    }
    EXPECT_LE(peak, cap * 1.0001f);
    // Each impulse alone adds impulse / I; once that passes the cap the wheel runs at the cap.
    const float expected = std::min(cap, 20 * c.impulse / rb->inertiaTensor().z);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), expected, expected * 1e-3f);
}

// The solid sphere has I = 0.4 · 2 · 0.35² = 0.098. An impulse of 1 adds about 10.2 rad/s, past
// the caps of 7 and 0.5 at once and past 60 within six steps. Twenty impulses of 0.001 reach just
// 0.204 rad/s, so that case shows a wheel below its cap left alone.
INSTANTIATE_TEST_SUITE_P(, PhysicsAngularCapTest,
                         ::testing::Values(CapCase{-1, 1.0f}, CapCase{60, 1.0f}, CapCase{60, 0.001f},
                                           CapCase{0.5f, 1.0f}));

TEST_F(PhysicsBodyTest, ContinuousForceActsOverTheStepAndImpulseAtOnce) {
    Physics::setGravity({});
    Rigidbody* pushed = freeBody("pushed", {0, 0, 0}, 4);
    Rigidbody* kicked = freeBody("kicked", {0, 0, 5}, 4);
    Rigidbody* accel = freeBody("accelerated", {0, 0, 10}, 4);
    pushed->addForce({8, 0, 0});  // N over one 0.02 s step
    kicked->addForce({8, 0, 0}, ForceMode::Impulse);
    accel->addForce({8, 0, 0}, ForceMode::Acceleration);
    EXPECT_FLOAT_EQ(pushed->velocity().x, 0) << "a force waits for the step";
    EXPECT_FLOAT_EQ(kicked->velocity().x, 2) << "an impulse of 8 N·s on 4 kg is 2 m/s at once";
    steps(1);
    // The force gives 8 · 0.02 / 4 = 0.04 m/s; the acceleration gives 8 · 0.02 = 0.16 m/s, four
    // times as much because the mass is left out.
    EXPECT_NEAR(pushed->velocity().x, 8 * kStep / 4, 1e-5f);
    EXPECT_NEAR(accel->velocity().x, 8 * kStep, 1e-5f) << "acceleration ignores the mass";
    // No force is added before this second step. A force still held from the first would double
    // the speed to 0.08 m/s.
    steps(1);
    EXPECT_NEAR(pushed->velocity().x, 8 * kStep / 4, 1e-5f) << "a force lasts one step only";
}

TEST_F(PhysicsBodyTest, TimeScaleZeroRunsNoStep) {
    Rigidbody* rb = body(sphere("ball", {0, 10, 0}, 0.5f));
    // One step first gives the ball some downward speed, so the pause has to hold a body that is
    // already falling.
    steps(1);
    const Vector3 before = rb->position();
    Time::setTimeScale(0);
    steps(100);
    EXPECT_EQ(rb->position(), before) << "paused: the ball hangs in the air";
    Time::setTimeScale(1);
    steps(5);
    EXPECT_LT(rb->position().y, before.y);
}

// The root has no body of its own, while its two children each do. Moving the root must shift both
// bodies by the same amount without the move turning into velocity.
TEST_F(PhysicsBodyTest, MovingTheRootObjectCarriesItsChildBodies) {
    Physics::setGravity({});
    GameObject* bike = object("bike", {0, 0, 0});
    Rigidbody* frame = body(box("body", {0, 1, 0}, {1, 0.3f, 0.3f}, bike->transform()));
    Rigidbody* wheel = body(sphere("wheel", {0.6f, 0.35f, 0}, 0.35f, bike->transform()));
    frame->setVelocity({1, 0, 0});
    steps(5);
    const Vector3 frameBefore = frame->position();
    const Vector3 wheelBefore = wheel->position();
    bike->transform()->setPosition(bike->transform()->position() + Vector3{0, 20, 0});
    steps(1);
    expectNear(frame->position(), frameBefore + Vector3{0, 20, 0} + Vector3{kStep, 0, 0}, 1e-4f,
               "the frame moves with its root and keeps its speed");
    expectNear(wheel->position(), wheelBefore + Vector3{0, 20, 0}, 1e-4f, "the wheel moves with its root");
    EXPECT_NEAR(frame->velocity().x, 1, 1e-4f);
}

TEST_F(PhysicsBodyTest, ReparentingUnderAMovingCarrierCarriesTheBodies) {
    Physics::setGravity({});
    GameObject* carrier = object("carrier", {0, 0, 0});
    GameObject* bike = object("bike", {3, 0, 0});
    Rigidbody* frame = body(box("body", {3, 1, 0}, {1, 0.3f, 0.3f}, bike->transform()));
    steps(1);
    // Parenting has to keep the bike's world position: it stays at x = 3 although the carrier is
    // at 0, and ten moves of 0.1 m then bring the frame to x = 4.
    bike->transform()->setParent(carrier->transform());
    for (int i = 0; i < 10; ++i) {
        carrier->transform()->translate({0.1f, 0, 0});
        steps(1);
    }
    expectNear(frame->position(), {4, 1, 0}, 1e-4f, "the carrier took the bike 1 m along x");
    bike->transform()->setParent(nullptr);
    carrier->transform()->translate({5, 0, 0});
    steps(1);
    expectNear(frame->position(), {4, 1, 0}, 1e-4f, "given back its old parent, the bike stays put");
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsItsTransformAndCarriesWhatRestsOnIt) {
    Rigidbody* platform = body(box("platform", {0, 0, 0}, {6, 0.5f, 6}));
    platform->setIsKinematic(true);
    // The platform's top is at 0.25 and the crate's bottom at 0.26, so the crate drops 1 cm; the
    // 25 steps let it settle before its start is recorded.
    Rigidbody* crate = body(box("crate", {0, 0.76f, 0}, {1, 1, 1}));
    steps(25);
    const float startX = crate->position().x;
    for (int i = 0; i < 50; ++i) {
        platform->transform()->translate({0.02f, 0, 0});  // 1 m/s
        steps(1);
    }
    EXPECT_NEAR(platform->position().x, 1, 1e-4f);
    EXPECT_NEAR(platform->velocity().x, 1, 1e-3f) << "a kinematic body moved by its transform has that speed";
    EXPECT_NEAR(crate->position().x - startX, 1, 0.15f) << "friction carries the crate along";
}

TEST_F(PhysicsBodyTest, DisablingABodyTakesItOutAndDestroyingItsObjectRemovesIt) {
    Rigidbody* rb = body(sphere("ball", {0, 10, 0}, 0.5f));
    EXPECT_EQ(world().bodyCount(), 1);
    rb->gameObject()->setActive(false);
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_EQ(world().colliderCount(), 0);
    const Vector3 p = rb->transform()->position();
    steps(10);
    EXPECT_EQ(rb->transform()->position(), p);
    rb->gameObject()->setActive(true);
    EXPECT_EQ(world().bodyCount(), 1);
    destroy(rb->gameObject());
    steps(1);
    EXPECT_EQ(world().bodyCount(), 0);
    EXPECT_EQ(world().colliderCount(), 0);
}

TEST_F(PhysicsBodyTest, ColliderOnAChildBecomesPartOfTheParentBody) {
    Physics::setGravity({});
    GameObject* frame = object("frame", {0, 0, 0});
    // The body is added before either collider exists, so the children have to join a parent body
    // that is already there, and its mass data has to follow.
    Rigidbody* rb = frame->addComponent<Rigidbody>();
    Collider* seat = box("seat", {1, 0, 0}, {1, 1, 1}, frame->transform());
    Collider* tank = box("tank", {-1, 0, 0}, {1, 1, 1}, frame->transform());
    EXPECT_EQ(seat->attachedRigidbody(), rb);
    EXPECT_EQ(tank->attachedRigidbody(), rb);
    EXPECT_EQ(world().bodyCount(), 1);
    expectNear(rb->worldCenterOfMass(), {0, 0, 0}, 1e-5f, "the centre of mass sits between two equal boxes");
    // Two unit boxes 1 m either side: 2·(1/6·m/2) + 2·(m/2)·1² about y and z for m = 1.
    EXPECT_NEAR(rb->inertiaTensor().y, 1.0f / 6.0f + 1.0f, 1e-3f);
}

// build must leave a Rigidbody on the object, or the test stops at its ASSERT. The name also
// becomes part of the test's name, so it has underscores in place of spaces.
struct NastyCase {
    const char* name;
    void (*build)(GameObject*);
};

class PhysicsGuardTest : public PhysicsScene, public ::testing::WithParamInterface<NastyCase> {};

TEST_P(PhysicsGuardTest, DegenerateSetupsNeverProduceNaN) {
    ground();
    GameObject* o = object("odd", {0, 1, 0});
    GetParam().build(o);
    Rigidbody* rb = o->getComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    for (int i = 0; i < 100; ++i) {
        // Mass-independent pushes: the same motion for every set-up, however light.
        rb->addTorque({0, 0, 5}, ForceMode::Acceleration);
        rb->addForce({1, 0, 0}, ForceMode::Acceleration);
        steps(1);
    }
    const Vector3 p = o->transform()->position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << GetParam().name;
    const Vector3 v = rb->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << GetParam().name;
    // Gravity acts for 2 s: a free fall from y = 1 would end near -18.6, so staying above -1 means
    // that the ground held even a shape of no size.
    EXPECT_GT(p.y, -1.0f) << GetParam().name << ": it should not sink through the ground";
}

INSTANTIATE_TEST_SUITE_P(
    , PhysicsGuardTest,
    ::testing::Values(
        NastyCase{"zero_mass",
                  [](GameObject* o) {
                      o->addComponent<BoxCollider>();
                      o->addComponent<Rigidbody>()->setMass(0);
                  }},
        NastyCase{"negative_mass",
                  [](GameObject* o) {
                      o->addComponent<SphereCollider>();
                      o->addComponent<Rigidbody>()->setMass(-3);
                  }},
        NastyCase{"zero_size_box",
                  [](GameObject* o) {
                      o->addComponent<BoxCollider>()->setSize({0, 0, 0});
                      o->addComponent<Rigidbody>();
                  }},
        NastyCase{"zero_radius_capsule",
                  [](GameObject* o) {
                      auto* c = o->addComponent<CapsuleCollider>();
                      c->setRadius(0);
                      c->setHeight(0);
                      c->setDirection(7);
                      o->addComponent<Rigidbody>();
                  }},
        NastyCase{"flat_cylinder",
                  [](GameObject* o) {
                      o->addComponent<CylinderCollider>()->setHeight(0);
                      o->addComponent<Rigidbody>();
                  }},
        NastyCase{"hull_of_one_point",
                  [](GameObject* o) {
                      o->addComponent<MeshCollider>()->setConvexHull({{0, 0, 0}});
                      o->addComponent<Rigidbody>();
                  }},
        NastyCase{"empty_mesh",
                  [](GameObject* o) {
                      o->addComponent<MeshCollider>();
                      // An empty mesh has no surface for the ground to hold, so gravity is off to
                      // keep the height check meaningful.
                      o->addComponent<Rigidbody>()->setUseGravity(false);
                  }},
        NastyCase{"zero_scale",
                  [](GameObject* o) {
                      o->transform()->setLocalScale({0, 0, 0});
                      o->addComponent<BoxCollider>();
                      o->addComponent<Rigidbody>();
                  }},
        NastyCase{"nan_inputs",
                  [](GameObject* o) {
                      o->addComponent<SphereCollider>();
                      auto* rb = o->addComponent<Rigidbody>();
                      // NaN compares false with everything, so a plain check such as "less than
                      // zero" lets it through. The five calls below feed it in by different ways,
                      // and none may let it reach the motion.
                      const float nan = std::nanf("");
                      rb->setVelocity({nan, 0, 0});
                      rb->addForce({nan, nan, nan}, ForceMode::Impulse);
                      rb->setInertiaTensor({nan, 1, 1});
                      rb->setDrag(nan);
                      rb->setCenterOfMass({nan, 0, 0});
                  }},
        NastyCase{"zero_inertia",
                  [](GameObject* o) {
                      o->addComponent<BoxCollider>();
                      o->addComponent<Rigidbody>()->setInertiaTensor({0, 0, 0});
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace physics_test
