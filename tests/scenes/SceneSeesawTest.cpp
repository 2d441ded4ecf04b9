// The seesaw piece: a plank on a hinge about z at its pivot, held between its tilt limits,
// that the bike tips by riding over it; malformed entries are refused naming the field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "records/ReplayFile.h"
#include "race/GameController1.h"
#include "ride/Checkpoint.h"
#include "scenes/builders/LevelBuilder.h"
#include "scenes/readers/AssetFile.h"
#include "tests/ride/RideFixture.h"
#include "tests/support/TempDir.h"

using namespace engine;
using namespace scenes;
using namespace harness;
using namespace records;

namespace {

// The plank's tilt about z in degrees, positive when its +x end is up.
float tiltOf(const GameObject* plank) { return Mathf::deltaAngle(0, plank->transform()->eulerAngles().z); }

// Records the lowest and highest tilt the plank reaches, every fixed step.
class TiltTracker : public Component {
public:
    float lowest = 1e9f, highest = -1e9f;
    void FixedUpdate() override {
        const float t = tiltOf(gameObject());
        lowest = std::min(lowest, t);
        highest = std::max(highest, t);
    }
};

class SceneSeesaw : public RideFixture {};

TEST_F(SceneSeesaw, BuildsAPlankOnAHingeWithItsLimits) {
    GameObject* level = buildLevel("test/seesaw");
    Transform* t = level->transform()->find("seesaw");
    ASSERT_NE(t, nullptr);
    GameObject* plank = t->gameObject();
    EXPECT_EQ(plank->tag(), "Ground");
    EXPECT_EQ(plank->layer(), level->transform()->find("ground")->gameObject()->layer()) << "the track pieces' layer";
    EXPECT_NEAR(tiltOf(plank), 10.3f, 0.01f) << "built at its starting tilt";
    EXPECT_NEAR(plank->transform()->position().x, 20.0f, 1e-4f);
    EXPECT_NEAR(plank->transform()->position().y, 1.0f, 1e-4f);

    const auto* body = plank->getComponent<Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->isKinematic()) << "the bike's weight must move it";
    EXPECT_FLOAT_EQ(body->mass(), 8.0f);
    const auto* box = plank->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size().x, 10.0f);
    EXPECT_FLOAT_EQ(box->size().y, 0.2f);

    const auto* hinge = plank->getComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->connectedBody(), nullptr) << "hinged to the world";
    EXPECT_EQ(hinge->axis(), (Vector3{0, 0, 1}));
    EXPECT_EQ(hinge->anchor(), (Vector3{0, 0, 0})) << "the pivot is the plank's centre";
    EXPECT_TRUE(hinge->useLimits());
    // The hinge counts from the starting tilt: [-10.3, 10.3] from 10.3 is [-20.6, 0] for it.
    EXPECT_NEAR(hinge->limits().min, -20.6f, 1e-4f);
    EXPECT_NEAR(hinge->limits().max, 0.0f, 1e-4f);
    ASSERT_NE(level->transform()->find("seesaw stand"), nullptr);
    EXPECT_EQ(level->transform()->find("seesaw stand")->gameObject()->getComponent<Collider>(), nullptr)
        << "the stand is only drawn";
}

// The bike climbs the raised plank, its weight passes the pivot and the plank tips onto its far
// end; the bike rides off to the finish. A bike that stays at the start leaves it resting on its
// near end: the plank does not move by itself.
TEST_F(SceneSeesaw, ARideOverThePivotTipsThePlank) {
    struct Case {
        const char* input;
        bool tips;
    } cases[] = {
        {"throttle 1.2; none 1.6; throttle 0.3; none 1; throttle 6", true},
        {"none 4", false},
    };
    for (const Case& c : cases) {
        engine::Prefs::Scope fresh(engine::PrefStore::openInMemory());
        TiltTracker* tracker = nullptr;
        RideOptions options;
        options.scene.level = "test/seesaw";
        options.input = parseInputScript(c.input);
        options.afterBuild = [&] { tracker = GameObject::find("seesaw")->addComponent<TiltTracker>(); };
        const RideReport r = runRide(options);
        ASSERT_NE(tracker, nullptr) << c.input;
        EXPECT_EQ(r.outcome, c.tips ? "finished" : "timeout") << c.input << ": " << r.toJson();
        EXPECT_LE(tracker->highest, 10.3f + 1.0f) << c.input << ": held by its upper limit";
        EXPECT_GE(tracker->lowest, -10.3f - 1.0f) << c.input << ": held by its lower limit";
        if (c.tips)
            EXPECT_LT(tracker->lowest, -5.0f) << c.input << ": the plank tipped over onto its far end";
        else
            EXPECT_GT(tracker->lowest, 10.3f - 0.5f) << c.input << ": the plank stayed raised";
    }
}

// A bike respawned at a checkpoint finds the plank back at its starting tilt and at rest, not
// where the crashed bike left it; the hinge still holds it at its pivot.
TEST_F(SceneSeesaw, ARespawnAtACheckpointPutsThePlankBack) {
    GameObject* plank = nullptr;
    RideOptions options;
    options.scene.level = "test/seesaw";
    options.input = parseInputScript("throttle 1.2; none 1.6; throttle 0.3; none 1; throttle 6");
    options.afterBuild = [&] { plank = GameObject::find("seesaw"); };
    runRide(options);
    ASSERT_NE(plank, nullptr);
    ASSERT_LT(tiltOf(plank), -9.0f) << "the ride left it tipped onto its far end";
    ASSERT_NE(GameController1::instance.get(), nullptr);
    GameController1::instance->forreset = true;  // what a watched reset video grants
    engine_.runFrames(2, 0.02f);
    ASSERT_NE(Checkpoint::newBike.get(), nullptr) << "a bike was made at the gate";
    EXPECT_NEAR(tiltOf(plank), 10.3f, 0.2f);
    EXPECT_NEAR(plank->getComponent<Rigidbody>()->angularVelocity().z, 0.0f, 0.05f);
    engine_.runFrames(50, 0.02f);
    EXPECT_NEAR(tiltOf(plank), 10.3f, 0.5f) << "it rests on its near end again";
    EXPECT_NEAR(plank->transform()->position().x, 20.0f, 0.01f);
    EXPECT_NEAR(plank->transform()->position().y, 1.0f, 0.01f);
}

// Desert 2 teaches the seesaw: its recorded ride tips it on the way to the finish.
TEST_F(SceneSeesaw, TheDesertTwoRideTipsItsSeesaw) {
    TiltTracker* tracker = nullptr;
    RideOptions options;
    options.replay = loadReplay(assetsDir() + "/replays/desert/2.replay");
    options.afterBuild = [&] { tracker = GameObject::find("seesaw")->addComponent<TiltTracker>(); };
    const RideReport r = runRide(options);
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(r.outcome, "finished") << r.toJson();
    EXPECT_GT(tracker->highest, 10.0f) << "it starts raised towards the finish";
    EXPECT_LT(tracker->lowest, -5.0f) << "and ends tipped onto its far end";
}

class SceneSeesawFiles : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::setEcho(false);
        std::filesystem::create_directories(dir_ / "levels");
        setenv("FLIPSIDE_ASSETS", dir_.str().c_str(), 1);
    }
    void TearDown() override { unsetenv("FLIPSIDE_ASSETS"); }
    TempDir dir_;
    engine::Engine engine_;
};

TEST_F(SceneSeesawFiles, MalformedSeesawsAreRefusedNamingTheField) {
    struct Case {
        const char* fields;
        const char* expected;
    } cases[] = {
        {R"("length": 6, "limits": [-10, 10])", "field 'pieces[0].pivot' is missing"},
        {R"("pivot": [5, 1], "limits": [-10, 10])", "field 'pieces[0].length' is missing"},
        {R"("pivot": [5, 1], "length": 0.1, "limits": [-10, 10])", "field 'pieces[0].length' must be at least"},
        {R"("pivot": [5, 1], "length": 6)", "field 'pieces[0].limits' is missing"},
        {R"("pivot": [5, 1], "length": 6, "limits": [10, -10])", "field 'pieces[0].limits' must be [min, max]"},
        {R"("pivot": [5, 1], "length": 6, "limits": [-95, 10])", "field 'pieces[0].limits' must be [min, max]"},
        {R"("pivot": [5, 1], "length": 6, "limits": [-10, 10], "tilt": 12)", "field 'pieces[0].tilt' must lie within"},
        {R"("pivot": [5, 1], "length": 6, "limits": [-10, 10], "mass": 0)", "field 'pieces[0].mass' must be positive"},
        {R"("pivot": [5, 1], "length": 6, "limits": [-10, 10], "thickness": -1)", "field 'pieces[0].thickness' must be positive"},
        {R"("pivot": [5, 1], "length": 6, "limits": [-10, 10], "base": 2)", "field 'pieces[0].base' must lie below"},
    };
    for (const Case& c : cases) {
        std::ofstream(dir_ / "levels" / "broken.json")
            << "{\n  \"start\": [0, 0],\n  \"pieces\": [\n    { \"shape\": \"seesaw\", " << c.fields << " }\n  ]\n}\n";
        std::string error;
        try {
            buildLevel("broken");
        } catch (const AssetError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find("broken.json:"), std::string::npos) << c.fields << ": " << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.fields << ": " << error;
    }
}

}  // namespace
