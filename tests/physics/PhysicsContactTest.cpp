// Trigger and collision events, and the pair filters that silence them.
#include <algorithm>
#include <functional>

#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

class PhysicsContactTest : public PhysicsScene {
protected:
    // A ball gliding along x in zero gravity, through whatever sits at the origin.
    Rigidbody* glider(const std::string& name, float x, float speed) {
        // Gravity goes off for the whole scene, not just for this ball, so a test that calls this
        // cannot also rely on things falling.
        Physics::setGravity({});
        Rigidbody* rb = body(sphere(name, {x, 0, 0}, 0.25f));
        rb->setVelocity({speed, 0, 0});
        return rb;
    }
    // A trigger 1 m thick around the origin. A glider's ball of radius 0.25 overlaps it while its
    // centre lies within 0.75 m of x = 0.
    BoxCollider* volume(const std::string& name) {
        BoxCollider* v = box(name, {0, 0, 0}, {1, 2, 2});
        v->setIsTrigger(true);
        return v;
    }
};

TEST_F(PhysicsContactTest, TriggerEnterFiresOncePerEntryOnBothObjects) {
    BoxCollider* gate = volume("gate");
    auto* gateLog = gate->gameObject()->addComponent<ContactLog>();
    Rigidbody* ball = glider("ball", -2, 5);
    auto* ballLog = ball->gameObject()->addComponent<ContactLog>();
    // At 0.1 m a step the ball enters at x = -0.75, in about the 13th step, and is out past 0.75
    // after about the 28th. Comparing the whole list also catches a repeated report while inside.
    steps(40);  // through the gate and 2 m beyond
    EXPECT_EQ(gateLog->entries, (std::vector<std::string>{"enter:ball", "exit:ball"}));
    EXPECT_EQ(ballLog->entries, (std::vector<std::string>{"enter:gate", "exit:gate"}));
    EXPECT_NEAR(ball->velocity().x, 5, 1e-4f) << "a trigger does not slow what passes through it";
    ball->setVelocity({-5, 0, 0});
    steps(40);
    EXPECT_EQ(gateLog->count("enter:ball"), 2) << "leaving and coming back is a new entry";
    EXPECT_EQ(gateLog->count("exit:ball"), 2);
}

TEST_F(PhysicsContactTest, ResidingInsideATriggerReportsNoFurtherEntries) {
    auto* log = volume("zone")->gameObject()->addComponent<ContactLog>();
    Rigidbody* ball = glider("ball", -1, 2);
    steps(25);  // enters, then stops inside
    // The ball has covered 1 m and sits at the centre. A hundred steps at rest must bring neither
    // a second enter nor an exit.
    ball->setVelocity({});
    steps(100);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"enter:ball"}));
}

TEST_F(PhysicsContactTest, TriggerOnAChildReportsToTheChildAndToTheBodyObject) {
    Physics::setGravity({});
    GameObject* rider = object("rider", {-2, 0, 0});
    Rigidbody* rb = rider->addComponent<Rigidbody>();
    sphere("torso", {-2, 0, 0}, 0.3f, rider->transform());
    Collider* sensor = sphere("sensor", {-2, 0, 0}, 0.35f, rider->transform());
    sensor->setIsTrigger(true);
    auto* riderLog = rider->addComponent<ContactLog>();
    auto* sensorLog = sensor->gameObject()->addComponent<ContactLog>();
    auto* wallLog = box("wall", {0, 0, 0}, {0.2f, 3, 3})->gameObject()->addComponent<ContactLog>();
    rb->setVelocity({3, 0, 0});
    // The wall's near face is at x = -0.1. The sensor reaches it after 1.55 m, in about the 26th
    // step, and the torso after 1.6 m, in about the 27th, so 30 steps of 0.06 m are enough for
    // both.
    steps(30);
    EXPECT_EQ(sensor->attachedRigidbody(), rb);
    EXPECT_EQ(sensorLog->count("enter:wall"), 1) << "the trigger's own object hears of the wall";
    EXPECT_EQ(riderLog->count("enter:wall"), 1) << "so does the object of the body it rides on";
    EXPECT_EQ(wallLog->count("enter:sensor"), 1) << "and the wall hears of the sensor";
    EXPECT_EQ(riderLog->count("collide:wall"), 1) << "the solid torso also hits the wall";
}

TEST_F(PhysicsContactTest, CollisionEnterFiresOnceWhenABodyLands) {
    ground();
    Rigidbody* crate = body(box("crate", {0, 2, 0}, {1, 1, 1}), 3);
    auto* log = crate->gameObject()->addComponent<ContactLog>();
    steps(100);
    // This is an ASSERT because the next line reads collisions[0], which must not be touched when
    // no collision was logged.
    ASSERT_EQ(log->entries, (std::vector<std::string>{"collide:ground"})) << "resting does not re-report";
    const Collision& c = log->collisions[0];
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_NEAR(c.normal.y, 1, 1e-3f) << "the normal points from the ground towards the crate";
    // Fell 1.5 m: about 5.4 m/s downwards; the ground comes up at the crate at that speed.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2 * 9.81f * 1.5f), 0.3f);
    EXPECT_NEAR(c.point.y, 0, 0.05f);
}

// The world keeps a small pool of contact records; a crowd larger than that still lands,
// reports and rests like a single crate does.
TEST_F(PhysicsContactTest, MoreCratesThanTheContactPoolHoldsAllLandAndRest) {
    ground();
    std::vector<Rigidbody*> crates;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 20; ++i) {
        for (int k = 0; k < 20; ++k) {
            // Places 400 crates on a grid from -19 to 19 with 2 m between centres. Their sides are
            // 1 m apart, so a crate lands on the ground and not on a neighbour, and the expected
            // log is the same for all of them.
            const Vector3 at{-19.0f + 2.0f * i, 2.0f, -19.0f + 2.0f * k};
            crates.push_back(body(box("crate", at, {1, 1, 1}), 3));
            logs.push_back(crates.back()->gameObject()->addComponent<ContactLog>());
        }
    }
    steps(100);
    for (size_t n = 0; n < crates.size(); ++n) {
        EXPECT_EQ(logs[n]->entries, (std::vector<std::string>{"collide:ground"})) << "crate " << n;
        EXPECT_NEAR(crates[n]->position().y, 0.5f, 0.02f) << "crate " << n << " rests on the ground";
    }
}

TEST_F(PhysicsContactTest, IgnoredLayerPairPassesThroughWithoutEvents) {
    const int motorcycle = Layers::nameToLayer("Motorcycle");
    const int ragdoll = Layers::nameToLayer("Ragdoll");
    Physics::ignoreLayerCollision(motorcycle, ragdoll);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(ragdoll, motorcycle)) << "the matrix is symmetric";
    BoxCollider* gate = volume("gate");
    gate->gameObject()->setLayer(ragdoll);
    auto* gateLog = gate->gameObject()->addComponent<ContactLog>();
    // The gate covers silent triggers and this solid wall covers the missing push. If it did
    // collide, the ball would stop near x = 0.65 instead of reaching about 2.
    BoxCollider* wall = box("wall", {1, 0, 0}, {0.2f, 3, 3});
    wall->gameObject()->setLayer(ragdoll);
    Rigidbody* ball = glider("ball", -2, 5);
    ball->gameObject()->setLayer(motorcycle);
    auto* ballLog = ball->gameObject()->addComponent<ContactLog>();
    steps(40);
    EXPECT_TRUE(gateLog->entries.empty());
    EXPECT_TRUE(ballLog->entries.empty());
    EXPECT_GT(ball->position().x, 1.5f) << "the wall on an ignored layer does not stop the ball";
}

TEST_F(PhysicsContactTest, UnignoringALayerPairAlreadyOverlappingMakesThemCollide) {
    const int motorcycle = Layers::nameToLayer("Motorcycle");
    const int ragdoll = Layers::nameToLayer("Ragdoll");
    Physics::ignoreLayerCollision(motorcycle, ragdoll);
    BoxCollider* bike = box("bike", {0, 0, 0}, {2, 1, 1});
    bike->gameObject()->setLayer(motorcycle);
    Rigidbody* limb = body(sphere("limb", {0, 0.4f, 0}, 0.3f));  // sunk into the bike
    limb->gameObject()->setLayer(ragdoll);
    // With gravity off the limb keeps its place, its lowest point 0.4 m below the bike's top face,
    // until the layers meet. Pushed clear, its centre would be at 0.5 + 0.3 = 0.8, just over the
    // bound checked at the end.
    limb->setUseGravity(false);
    auto* log = limb->gameObject()->addComponent<ContactLog>();
    steps(10);
    EXPECT_TRUE(log->entries.empty());
    Physics::ignoreLayerCollision(motorcycle, ragdoll, false);  // the crash: the rider falls on the bike
    steps(10);
    EXPECT_EQ(log->count("collide:bike"), 1);
    EXPECT_GT(limb->position().y, 0.75f) << "the overlap is pushed apart once the layers meet again";
}

TEST_F(PhysicsContactTest, LayerChangeAfterRegistrationTakesEffect) {
    const int ai = Layers::nameToLayer("AI");
    Physics::ignoreLayerCollision(ai, 0);
    ground();
    Rigidbody* crate = body(box("crate", {0, 3, 0}, {1, 1, 1}));
    steps(5);
    // Five steps let the world take in the crate on its old layer first, and it is still in the
    // air here. Had the change been missed, it would come to rest at y = 0.5.
    crate->gameObject()->setLayer(ai);
    steps(100);
    EXPECT_LT(crate->position().y, -5) << "moved onto a layer that ignores the ground, it falls through";
}

TEST_F(PhysicsContactTest, IgnoredColliderPairNeitherTouchesNorReports) {
    ground();
    Collider* wheel = sphere("wheel", {0, 2, 0}, 0.35f);
    body(wheel);
    Collider* frame = box("frame", {0, 1, 0}, {2, 0.2f, 2});
    // The frame is kinematic so that it stays in the air across the wheel's path. The wheel starts
    // above it, with its bottom at 1.65 over the frame's top at 1.1, and has to pass through on
    // its way down.
    body(frame, 5)->setIsKinematic(true);
    Physics::ignoreCollision(wheel, frame);
    Physics::ignoreCollision(wheel, nullptr);  // no-op, not a crash
    EXPECT_TRUE(Physics::getIgnoreCollision(frame, wheel));
    auto* log = wheel->gameObject()->addComponent<ContactLog>();
    steps(100);
    EXPECT_EQ(log->entries, (std::vector<std::string>{"collide:ground"})) << "straight through the frame";
    EXPECT_NEAR(wheel->transform()->position().y, 0.35f, 0.02f);
}

TEST_F(PhysicsContactTest, ComponentsDestroyedDuringDeliveryAreSkipped) {
    // Local classes cannot use the function's automatic variables, so this one is static; it
    // therefore outlives the test and has to be cleared for a repeated run.
    static std::vector<std::string> heard;
    heard.clear();
    class Listener : public Component {
    public:
        void OnTriggerEnter(Collider* other) override { heard.push_back(other->gameObject()->name()); }
    };
    class Destroyer : public Component {
    public:
        Ref<Component> victim;
        void OnTriggerEnter(Collider*) override { destroyImmediate(victim.get()); }
    };
    BoxCollider* gate = volume("gate");
    auto* destroyer = gate->gameObject()->addComponent<Destroyer>();
    // The listener is added after the destroyer and so is called after it; the other way round it
    // would hear of the ball before being destroyed. This Ref turns false once its target is gone,
    // which is checked below.
    Ref<Component> listener = gate->gameObject()->addComponent<Listener>();
    destroyer->victim = listener;
    Rigidbody* ball = glider("ball", -2, 5);
    auto* ballLog = ball->gameObject()->addComponent<ContactLog>();
    steps(20);
    EXPECT_EQ(ballLog->count("enter:gate"), 1) << "the other side still hears of the entry";
    EXPECT_FALSE(listener) << "the listener was destroyed by the component before it";
    EXPECT_TRUE(heard.empty()) << "a component destroyed during delivery is not called";
}

TEST_F(PhysicsContactTest, TriggerOnAMovingBodyMeetsAStaticTrigger) {
    auto* zoneLog = volume("zone")->gameObject()->addComponent<ContactLog>();
    Rigidbody* ball = glider("probe", -2, 5);
    // Both sides are triggers now and just the ball has a body; the pair must still report one
    // enter and one exit.
    ball->getComponent<Collider>()->setIsTrigger(true);
    steps(40);
    EXPECT_EQ(zoneLog->entries, (std::vector<std::string>{"enter:probe", "exit:probe"}));
}

TEST_F(PhysicsContactTest, EventsOfOneStepComeInTheOrderTheCollidersWereMade) {
    // Freed stand-ins make the allocator hand the volumes falling addresses, so an order by
    // address would tell the ball of the last volume first.
    std::vector<void*> standIns;
    for (int i = 0; i < 6; ++i) standIns.push_back(::operator new(sizeof(BoxCollider)));
    for (void* p : standIns) ::operator delete(p);
    std::vector<std::string> expected;
    std::vector<BoxCollider*> volumes;
    for (int i = 0; i < 6; ++i) {
        // The six volumes fill the same space, so the ball enters them in a single step and
        // position cannot decide the order of the events.
        volumes.push_back(volume("v" + std::to_string(i)));
        expected.push_back("enter:v" + std::to_string(i));
    }
    // In a process that has allocated a lot already the freed stand-ins may be handed elsewhere;
    // with the volumes in address order the two orders cannot be told apart.
    if (std::is_sorted(volumes.begin(), volumes.end(), std::less<BoxCollider*>{}))
        GTEST_SKIP() << "the allocator handed the volumes ascending addresses";
    Rigidbody* ball = glider("ball", -2, 5);
    auto* ballLog = ball->gameObject()->addComponent<ContactLog>();
    steps(20);  // into all six at once, not out yet
    EXPECT_EQ(ballLog->entries, expected);
}

}  // namespace
}  // namespace physics_test
