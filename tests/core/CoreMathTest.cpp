/*
 * Checks the engine's maths and random helpers by calling them directly, with no Engine object.
 * Rotations are compared by what they do to a vector, because two quaternions of opposite sign can
 * stand for the same turn. The random test depends on call order: the generator is shared static
 * state, so a draw repeats only straight after seeding.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Mathf.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

void expectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(CoreMath, EulerAnglesApplyZThenXThenY) {
    // The rightmost factor acts on the vector first, so the product below turns about z, then x,
    // then y.
    const Quaternion q = Quaternion::euler(30, 40, 50);
    const Quaternion composed = Quaternion::angleAxis(40, {0, 1, 0}) * Quaternion::angleAxis(30, {1, 0, 0}) *
                                Quaternion::angleAxis(50, {0, 0, 1});
    expectNear(q * Vector3{1, 2, 3}, composed * Vector3{1, 2, 3});
    expectNear(q.eulerAngles(), {30, 40, 50}, 1e-3f);
    // Each angle comes back in [0, 360).
    expectNear(Quaternion::euler(-10, 0, 0).eulerAngles(), {350, 0, 0}, 1e-3f);
    expectNear(Quaternion::euler(0, 0, 215).eulerAngles(), {0, 0, 215}, 1e-3f);
    // A lean-back torque about +z raises the nose of a bike pointing along +x.
    expectNear(Quaternion::euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
}

TEST(CoreMath, LookRotationPointsForwardAtTheTarget) {
    const Quaternion q = Quaternion::lookRotation({1, 0, 1});
    expectNear(q * Vector3::forward(), Vector3{1, 0, 1}.normalized());
    expectNear(q * Vector3::up(), {0, 1, 0});
}

TEST(CoreMath, ScalarHelpers) {
    // Halves go to the even neighbour: 0.5 gives 0, while both 1.5 and 2.5 give 2.
    struct Round {
        float in;
        int out;
    } rounds[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
    for (const Round& r : rounds) EXPECT_EQ(Mathf::roundToInt(r.in), r.out) << r.in;
    // The short way from 350 to 10 is +20, so halfway is 360; the result is not wrapped back to 0.
    EXPECT_FLOAT_EQ(Mathf::lerpAngle(350, 10, 0.5f), 360);
    EXPECT_FLOAT_EQ(Mathf::deltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::lerp(0, 10, 2), 10) << "t is clamped";
    EXPECT_FLOAT_EQ(Mathf::clamp(5.0f, 0.5f, 1.8f), 1.8f);
    EXPECT_FLOAT_EQ(Mathf::normalizeAngle(-90), 270);
}

TEST(CoreMath, MatrixInverseUndoesTrs) {
    const Matrix4x4 m = Matrix4x4::trs({1, 2, 3}, Quaternion::euler(10, 20, 30), {2, 3, 4});
    expectNear(m.inverse().multiplyPoint(m.multiplyPoint({5, -6, 7})), {5, -6, 7}, 1e-3f);
}

TEST(CoreRandom, RangesAndSeeding) {
    Random::seed(42);
    std::set<int> ints;
    // 2000 draws make it practically certain that each of the four values turns up, which the
    // set's size checks after the loop.
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4) << "the integer range is half-open";
        ints.insert(v);
        const float f = Random::range(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LE(f, 1.5f);
    }
    EXPECT_EQ(ints.size(), 4u);
    EXPECT_EQ(Random::range(3, 3), 3) << "an empty range gives its start";
    Random::seed(7);
    const int a = Random::range(0, 1000000);
    Random::seed(7);
    EXPECT_EQ(Random::range(0, 1000000), a) << "seeded runs repeat";
}

}  // namespace
