// Ray casts: distance, hit data, masks, triggers, and rays that start inside a collider.
#include <cmath>
#include <functional>
#include <random>

#include "PhysicsTestScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/MeshCollider.h"

namespace physics_test {
namespace {

// Builds small scenes and casts rays into them, comparing each hit with a distance worked out by
// hand. Single scenes cover hit data, reach, nearest hit, triggers and layer masks, while two
// parameterized suites run one body over a table of shapes, each row supplying a function that
// adds its collider to a given object. One suite starts its ray inside the shape and the other
// outside it. No test runs a fixed step before casting, so new colliders and changed settings have
// to be visible to queries at once.
class PhysicsRaycastTest : public PhysicsScene {};

TEST_F(PhysicsRaycastTest, ReportsDistancePointNormalAndTheTaggedCollider) {
    BoxCollider* g = ground();
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({1, 2, 3}, {0, -1, 0}, hit, 5));
    EXPECT_EQ(hit.collider, g);
    EXPECT_TRUE(hit.collider->compareTag("Ground"));
    EXPECT_EQ(hit.transform, g->transform());
    // ground() adds a collider but no Rigidbody, so the hit has no body to report.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
    expectNear(hit.point, {1, 0, 3}, 1e-4f, "hit point on the ground's top face");
    expectNear(hit.normal, {0, 1, 0}, 1e-4f, "normal of the top face");
}

TEST_F(PhysicsRaycastTest, MissesBeyondMaxDistanceAndForDegenerateRays) {
    ground();
    // The ground's top face is at y = 0, so a ray from y = 2 needs a reach of 2: 1.9 falls short
    // and 2.1 gets there.
    EXPECT_FALSE(Physics::raycast({0, 2, 0}, {0, -1, 0}, 1.9f));
    // Reach counts in world units, not in multiples of the direction: with a direction of length
    // 10 the surface is at 0.2 of the vector but still 2 units away.
    EXPECT_TRUE(Physics::raycast({0, 2, 0}, {0, -10, 0}, 2.1f)) << "the direction need not be a unit vector";
    // A zero direction, a NaN component and a negative reach each have to give a plain miss,
    // although the ground lies right below the origin.
    EXPECT_FALSE(Physics::raycast({0, 2, 0}, {0, 0, 0}));
    EXPECT_FALSE(Physics::raycast({0, 2, 0}, {0, std::nanf(""), 0}));
    EXPECT_FALSE(Physics::raycast({0, 2, 0}, {0, -1, 0}, -1));
    EXPECT_TRUE(Physics::raycast({0, 2, 0}, {0, -1, 0})) << "the default reach is unlimited";
}

TEST_F(PhysicsRaycastTest, HitsTheNearestAndReportsItsBody) {
    ground();
    Rigidbody* crate = body(box("crate", {0, 1, 0}, {1, 1, 1}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.rigidbody, crate);
    // The crate is 1 high and centred at y = 1, so its top is at 1.5 and the distance is 5 - 1.5 =
    // 3.5. The ground, at distance 5, is also on the ray and must lose to it.
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

TEST_F(PhysicsRaycastTest, TriggersAreSkippedUnlessAskedFor) {
    ground();
    // The zone lies between the ray's origin and the ground, so the only thing that can make the
    // first cast return the ground is the trigger rule.
    BoxCollider* zone = box("zone", {0, 1, 0}, {2, 1, 2});
    zone->setIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit, 10));
    EXPECT_TRUE(hit.collider->compareTag("Ground")) << "the default probe looks through trigger volumes";
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Physics::DefaultRaycastLayers,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);
}

TEST_F(PhysicsRaycastTest, LayerMaskSelectsColliders) {
    ground();
    BoxCollider* shelf = box("shelf", {0, 1, 0}, {2, 0.2f, 2});
    // The shelf is nearer to the origin than the ground, so which of the two is hit shows whether
    // its layer took part in the cast.
    shelf->gameObject()->setLayer(Layers::nameToLayer("Ignore Raycast"));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit));
    EXPECT_TRUE(hit.collider->compareTag("Ground")) << "\"Ignore Raycast\" is outside the default mask";
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Physics::AllLayers));
    EXPECT_EQ(hit.collider, shelf);
    // Neither object was put on the "Motorcycle" layer, so a mask holding only that layer leaves
    // nothing to hit.
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, hit, 10, Layers::mask({"Motorcycle"})));
}

// One shape for the inside test. The name also becomes the test's suffix, so it must be unique and
// use only letters, digits and underscores. The function returns the collider it added, which may
// sit on a child of the given object.
struct InsideCase {
    const char* name;
    std::function<Collider*(GameObject*)> make;
};

class PhysicsRayFromInsideTest : public PhysicsScene, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(PhysicsRayFromInsideTest, LooksPastTheColliderItStartsIn) {
    BoxCollider* g = ground();
    GameObject* wheel = object("wheel", {0, 1, 0});
    Collider* shape = GetParam().make(wheel);
    // The body goes on the wheel object itself. In the child case the collider therefore sits
    // below the object that carries the body.
    wheel->addComponent<Rigidbody>()->setUseGravity(false);
    RaycastHit hit;
    // From the wheel's centre straight down, as the bike's ground probe does.
    ASSERT_TRUE(Physics::raycast({0, 1, 0}, {0, -1, 0}, hit, 2)) << GetParam().name;
    EXPECT_EQ(hit.collider, g) << GetParam().name << ": the probe must not report the wheel it starts in";
    // Distance counts from the ray's origin, not from where the ray leaves the shape: for the
    // sphere of radius 0.35 that would give 0.65 instead of 1.
    EXPECT_NEAR(hit.distance, 1, 1e-3f);
    // From outside the same shape is hit as usual.
    ASSERT_TRUE(Physics::raycast({0, 3, 0}, {0, -1, 0}, hit, 5)) << GetParam().name;
    // The ground is within reach here too, at distance 3, so the shape has to win by being nearer.
    EXPECT_EQ(hit.collider, shape) << GetParam().name;
}

// Every shape must enclose the wheel object's origin, otherwise the first cast would start outside
// it and the test would no longer cover the inside case.
INSTANTIATE_TEST_SUITE_P(
    , PhysicsRayFromInsideTest,
    ::testing::Values(InsideCase{"sphere",
                                 [](GameObject* o) -> Collider* {
                                     auto* c = o->addComponent<SphereCollider>();
                                     c->setRadius(0.35f);
                                     return c;
                                 }},
                      InsideCase{"box",
                                 [](GameObject* o) -> Collider* {
                                     auto* c = o->addComponent<BoxCollider>();
                                     c->setSize({0.7f, 0.7f, 0.2f});
                                     return c;
                                 }},
                      InsideCase{"capsule",
                                 [](GameObject* o) -> Collider* {
                                     auto* c = o->addComponent<CapsuleCollider>();
                                     c->setRadius(0.3f);
                                     c->setHeight(1.2f);
                                     c->setDirection(0);
                                     return c;
                                 }},
                      InsideCase{"cylinder_wheel",
                                 [](GameObject* o) -> Collider* {
                                     auto* c = o->addComponent<CylinderCollider>();
                                     c->setRadius(0.35f);
                                     c->setHeight(0.12f);
                                     c->setDirection(2);
                                     return c;
                                 }},
                      InsideCase{"hull",
                                 [](GameObject* o) -> Collider* {
                                     auto* c = o->addComponent<MeshCollider>();
                                     // At z = 0 this tetrahedron's cross-section runs from y =
                                     // -0.15 to 0.15 around the origin, so the ray does start
                                     // inside the hull.
                                     c->setConvexHull({{-0.3f, -0.3f, -0.3f},
                                                       {0.3f, -0.3f, -0.3f},
                                                       {0, 0.3f, -0.3f},
                                                       {0, 0, 0.3f}});
                                     return c;
                                 }},
                      InsideCase{"offset_child_of_body", [](GameObject* o) -> Collider* {
                                     GameObject* child = GameObject::create("rim", o->transform());
                                     // The offset of 0.1 is less than the radius of 0.35, so the
                                     // sphere still encloses the parent's origin.
                                     child->transform()->setLocalPosition({0.1f, 0, 0});
                                     auto* c = child->addComponent<SphereCollider>();
                                     c->setRadius(0.35f);
                                     return c;
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsRaycastTest, GroundProbesAlongALongSlabNeverMissAndAreExact) {
    // A 190 m track slab, probed as a bike's rear wheel would: from 0.05-1.5 m up, slightly tilted.
    BoxCollider* slab = box("track", {95, -0.5f, 0}, {190, 1, 20});
    // A fixed seed repeats the same 2000 probes on each run of a given build, so a failure can be
    // reproduced.
    std::mt19937 rng(7);
    // The slab covers x from 0 to 190. A probe drifts sideways by at most 1.5 * 0.1 = 0.15, so the
    // margin of 0.5 keeps each one on the top face.
    std::uniform_real_distribution<float> x(0.5f, 189.5f), height(0.05f, 1.5f), tilt(-0.1f, 0.1f);
    int misses = 0;
    float worst = 0;
    for (int i = 0; i < 2000; ++i) {
        // Braces evaluate their elements from left to right, which fixes the order in which x and
        // height draw from the generator.
        const Vector3 origin{x(rng), height(rng), 0};
        const Vector3 dir = Vector3{tilt(rng), -1, 0}.normalized();
        RaycastHit hit;
        // The longest path is about 1.5 * 1.005 = 1.51, so a reach of 2 is enough for every probe
        // and any miss is a real failure.
        if (!Physics::raycast(origin, dir, hit, 2) || hit.collider != slab) {
            ++misses;
            continue;
        }
        // The ray drops -dir.y per unit of length, so it reaches y = 0 after origin.y / -dir.y.
        // From height 1 with tilt 0.1, dir.y is about -0.995 and the distance about 1.005.
        worst = std::max(worst, std::fabs(hit.distance - origin.y / -dir.y));
    }
    EXPECT_EQ(misses, 0) << "a probe that misses the ground flips the bike into the air";
    EXPECT_LT(worst, 1e-4f) << "worst distance error in metres";
}

// One outside hit. The origin is relative to the shape's centre, and the test shifts both by the
// same offset. The name becomes the test's suffix, so the naming rule of InsideCase applies.
struct ShapeHitCase {
    const char* name;
    std::function<Collider*(GameObject*)> make;
    Vector3 origin, dir;
    float distance;
    Vector3 normal;
};

class PhysicsShapeHitTest : public PhysicsScene, public ::testing::WithParamInterface<ShapeHitCase> {};

TEST_P(PhysicsShapeHitTest, HitsTheSurfaceExactly) {
    const ShapeHitCase c = GetParam();
    // Placing the shape away from the world origin exposes a query that mixes up local and world
    // coordinates.
    Collider* shape = c.make(object("shape", {1, 2, 3}));
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(c.origin + Vector3{1, 2, 3}, c.dir, hit, 10)) << c.name;
    EXPECT_EQ(hit.collider, shape);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.name;
    expectNear(hit.normal, c.normal, 1e-4f, c.name);
    expectNear(hit.point, c.origin + Vector3{1, 2, 3} + c.dir.normalized() * c.distance, 1e-4f, c.name);
}

// A disc with its axle along z: the tread is 0.35 from the centre and the flat sides are 0.05 from
// it.
Collider* wheel(GameObject* o) {
    auto* c = o->addComponent<CylinderCollider>();
    c->setRadius(0.35f);
    c->setHeight(0.1f);
    c->setDirection(2);
    return c;
}
// A capsule along x. Its height includes the round caps, so the tips are at x = ±0.6 and the
// straight part ends at ±0.3.
Collider* limb(GameObject* o) {
    auto* c = o->addComponent<CapsuleCollider>();
    c->setRadius(0.3f);
    c->setHeight(1.2f);
    c->setDirection(0);
    return c;
}
Collider* tiltedBox(GameObject* o) {
    o->transform()->setRotation(Quaternion::euler(0, 0, 30));
    o->transform()->setLocalScale({2, 1, 1});
    return o->addComponent<BoxCollider>();  // 2 x 1 x 1 after scale, turned 30° about z
}

// Expected distances are the origin's offset minus the shape's extent along the ray: 2 - 0.35 =
// 1.65 for the tread, 2 - 0.05 = 1.95 for the side, 2 - 0.6 = 1.4 for the cap. The limb_side ray
// at x = 0.3 meets the seam between straight part and cap. A vertical line through the tilted
// box's centre leaves its top face 0.5 / cos 30° = 0.577 above the centre, which gives 2.423.
INSTANTIATE_TEST_SUITE_P(
    , PhysicsShapeHitTest,
    ::testing::Values(
        ShapeHitCase{"wheel_tread", wheel, {0, 2, 0}, {0, -1, 0}, 1.65f, {0, 1, 0}},
        ShapeHitCase{"wheel_side", wheel, {0.1f, 0, 2}, {0, 0, -1}, 1.95f, {0, 0, 1}},
        ShapeHitCase{"limb_end_cap", limb, {2, 0, 0}, {-1, 0, 0}, 1.4f, {1, 0, 0}},
        ShapeHitCase{"limb_side", limb, {0.3f, 2, 0}, {0, -1, 0}, 1.7f, {0, 1, 0}},
        ShapeHitCase{"sphere",
                     [](GameObject* o) -> Collider* { return o->addComponent<SphereCollider>(); },
                     {0, 0, -3}, {0, 0, 1}, 2.5f, {0, 0, -1}},
        ShapeHitCase{"tilted_scaled_box", tiltedBox, {0, 3, 0}, {0, -1, 0},
                     3 - 0.5f / std::cos(30 * 3.14159265f / 180), {-0.5f, 0.8660254f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsRaycastTest, HitsAStaticTriangleMesh) {
    auto* ramp = object("ramp", {0, 0, 0})->addComponent<MeshCollider>();
    // A 45° ramp rising along +x.
    ramp->setTriangleMesh({{-5, -5, -5}, {5, 5, -5}, {5, 5, 5}, {-5, -5, 5}}, {0, 1, 2, 0, 2, 3, 7, 8, 9});
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({2, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, ramp);
    // The ramp is the plane y = x, so a vertical ray at x = 2 meets it at y = 2.
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
    // The absolute value accepts a normal on either side of the surface, so the test doesn't
    // depend on the triangles' winding.
    EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-3f);
}

}  // namespace
}  // namespace physics_test
