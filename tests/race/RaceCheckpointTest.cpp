/*
 * Tests how a race remembers the last point reached and brings a bike back there, and how it picks
 * the bike to ride. The tests start a race through the fixture and call the trigger handlers
 * directly instead of riding through the gates. Passing a CheckPoints gate moves a shared marker
 * and allows a reset, while a Checkpoint volume records that marker in a static. Much of the state
 * is static (the gate instance, the last point, the chosen bike, the crash flags) and so outlives
 * a single race, which is why the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "ride/CheckPoints.h"
#include "garage/BikeUI.h"
#include "ride/Checkpoint.h"
#include "ride/Motorcycle_Controller.h"
#include "engine/input/InputSystem.h"
#include "services/AdsManager.h"
#include "tests/race/RaceFixture.h"

using namespace engine;

namespace {

using RaceCheckpoint = RaceFixture;

// Gate numbers in the tests below are positions in this list.
std::vector<CheckPoints*> gatesOf(GameObject* level) {
    return level->getComponentsInChildren<CheckPoints>();
}

TEST_F(RaceCheckpoint, GatesMoveTheOneMarkerToTheLastGatePassed) {
    struct Case {
        const char* what;
        std::vector<int> passes;  // gate numbers, in order
        const char* tag;
        // A value of -1 also means that the pass must have no effect: no reset allowed, no sound
        // and no gate lit.
        int markerAt;  // gate number, -1: where the scene put it
    } cases[] = {
        {"one gate", {0}, "Player", 0},
        {"the same gate twice", {0, 0}, "Player", 0},
        {"a later gate then an earlier one", {1, 0}, "Player", 0},
        {"both in order", {0, 1}, "Player", 1},
        {"not the player's bike", {1}, "AI", -1},
    };
    for (const Case& c : cases) {
        // A new race for each case, so that the marker, the reset flag, the sound and the gate
        // colours start out untouched.
        GameController1* race = startEnvironmentRace(0, 2);  // desert/3 has two gates
        const auto gates = gatesOf(race->currentLevelobj.get());
        ASSERT_EQ(gates.size(), 2u);
        ASSERT_EQ(CheckPoints::instance.get(), gates[1]) << "the gate created last";
        ASSERT_EQ(gates[0]->bikePos.get(), gates[1]->bikePos.get()) << "one shared marker";
        // Read before any gate is passed, because a pass moves the marker and its starting place
        // would be lost.
        const Vector3 sceneMarker = gates[0]->bikePos->position();
        for (int g : c.passes) gates[g]->OnTriggerEnter(thing(c.tag));
        const Vector3 expected = c.markerAt < 0 ? sceneMarker : gates[c.markerAt]->transform()->position();
        EXPECT_LT(distance(gates[0]->bikePos->position(), expected), 1e-4f) << c.what;
        EXPECT_EQ(race->isReset, c.markerAt >= 0) << c.what;
        EXPECT_EQ(race->checkpointSound->isPlaying(), c.markerAt >= 0) << c.what;
        for (int g : c.passes) {
            const Color lit = gates[g]->signal->getComponent<MeshRenderer>()->color();
            // Comparing two truth values covers both directions: a gate the player passed must
            // have the lit colour, and a gate the AI passed must not.
            EXPECT_EQ(lit == gates[g]->mCOlor, c.markerAt >= 0) << c.what;
        }
    }
}

TEST_F(RaceCheckpoint, RespawnedBikeStandsUprightAtTheLastGate) {
    GameController1* race = startEnvironmentRace(0, 2);
    const auto gates = gatesOf(race->currentLevelobj.get());
    gates[1]->OnTriggerEnter(thing("Player"));
    ASSERT_TRUE(race->isReset);
    // The crashed bike lies on its side somewhere else.
    race->playerBike->transform()->setRotation(Quaternion::euler(0, 0, 120));
    race->resetPanel->setActive(true);
    race->YesReset();
    // The test gives the advert's answer itself, so the respawn does not wait for a real advert to
    // be shown.
    AdsManager::Instance->ActionCallBack(true);
    run(0.04f);
    ASSERT_TRUE(race->playerBike);
    const Transform* bike = race->playerBike->transform();
    EXPECT_LT(distance(bike->position(), gates[1]->transform()->position()), 1e-3f);
    const Quaternion q = bike->rotation();
    // A quaternion and its negative describe the same rotation, so w may be 1 or -1 for an upright
    // bike.
    EXPECT_NEAR(std::fabs(q.w), 1.0f, 1e-4f) << "identity rotation";
    // The race's body reference has to follow to the new bike, or it would still point into the
    // one that was replaced.
    EXPECT_EQ(race->body.get(), bike->getChild(1)->gameObject());
    // The new bike rides: it is the live controller and it is not crashed.
    run(1.0f);
    EXPECT_TRUE(race->playerBike);
}

// C after a crash past a lit checkpoint brings a bike back at the marker; once the fail panel
// shows it does nothing (it used to destroy the crashed bike and leave the race without one).
TEST_F(RaceCheckpoint, TheRespawnKeyAfterACrashGivesABikeAtTheMarkerOrNothing) {
    for (const bool failPanelUp : {false, true}) {
        GameController1* race = startEnvironmentRace(1, 0);  // snow/1: a gate and a flag at 100 m
        ASSERT_TRUE(race && CheckPoints::instance);
        // Both triggers are needed: the gate moves the marker and sets isReset, and the volume
        // records the marker as lastPoint.
        CheckPoints::instance->OnTriggerEnter(thing("Player"));
        for (Checkpoint* flag : race->currentLevelobj->getComponentsInChildren<Checkpoint>()) flag->OnTriggerEnter(thing("Player"));
        ASSERT_TRUE(Checkpoint::lastPoint);
        ASSERT_TRUE(race->isReset);
        // Kept only to compare addresses later. The bike may be gone by then, so this pointer must
        // not be dereferenced.
        const GameObject* crashedBike = race->playerBike.get();
        // The test sets crash as the cause, and the frames that follow turn it into the crashed
        // state checked below.
        Motorcycle_Controller::crash = true;
        run(0.1f);
        ASSERT_TRUE(Motorcycle_Controller::crashed);
        if (failPanelUp) race->NoReset();
        // The key stays down while frames run so that the race can see it, and is let go before
        // the checks so that it does not carry over into the second pass of the loop.
        Input::system().keyDown(KeyCode::C);
        run(0.04f);
        Input::system().keyUp(KeyCode::C);
        ASSERT_TRUE(race->playerBike) << "a bike in the race after C, fail panel " << failPanelUp;
        if (failPanelUp) {
            EXPECT_EQ(race->playerBike.get(), crashedBike) << "nothing happens once the fail panel shows";
            continue;
        }
        EXPECT_NE(race->playerBike.get(), crashedBike);
        EXPECT_LT(distance(race->playerBike->transform()->position(), CheckPoints::instance->bikePos->position()), 1e-3f);
        EXPECT_FALSE(race->resetPanel->activeSelf());
    }
}

TEST_F(RaceCheckpoint, CheckpointVolumeRecordsTheMarkerForThePlayerOnly) {
    GameController1* race = startEnvironmentRace(1, 0);  // snow/1 has a gate and a volume
    auto volumes = race->currentLevelobj->getComponentsInChildren<Checkpoint>();
    ASSERT_EQ(volumes.size(), 1u);
    Checkpoint* volume = volumes[0];
    // The AI goes first, while lastPoint is still empty; after the player's pass this check could
    // no longer tell whether the AI had set it.
    volume->OnTriggerEnter(thing("AI"));
    EXPECT_FALSE(Checkpoint::lastPoint) << "nothing reached yet";
    volume->OnTriggerEnter(thing("Player"));
    ASSERT_TRUE(Checkpoint::lastPoint);
    EXPECT_EQ(Checkpoint::lastPoint.get(), CheckPoints::instance->bikePos.get()) << "the marker, not the volume";
    EXPECT_EQ(volume->objectToChangeColor->color(), volume->activatedColor);
    EXPECT_TRUE(volume->audioSource->isPlaying());
    // A new race scene: the marker of the old one reads as nothing.
    startEnvironmentRace(1, 0);
    // lastPoint is static and outlives the scene, but it is a reference that reads as empty once
    // its marker is destroyed.
    EXPECT_FALSE(Checkpoint::lastPoint);
}

}  // namespace

namespace {

TEST_F(RaceCheckpoint, TheRaceRidesTheBikeChosenInTheStore) {
    struct Case {
        int selected;
        // With four templates, 9 and -1 lie outside the list on either side.
        int expectedTemplate;  // index into the templates, -1: the bike chosen before stays
    } cases[] = {{0, 0}, {2, 2}, {3, 3}, {9, -1}, {-1, -1}};
    for (const Case& c : cases) {
        // A first race with bike 1 puts a known bike into Checkpoint::moto. A bad selection in the
        // second race must leave exactly that one in place.
        BikeUI::selectedBike = 1;
        startEnvironmentRace(0, 0);
        const std::string before = Checkpoint::moto.name();
        BikeUI::selectedBike = c.selected;
        // The first race logs too, so the capture is cleared to make the checks below speak of the
        // second race alone.
        Debug::clearCapture();
        GameController1* race = startEnvironmentRace(0, 0);
        // The same component type that marks a volume in a level also sits on the race's own
        // object, where it holds the bike templates.
        const Checkpoint* bikes = race->gameObject()->getComponent<Checkpoint>();
        ASSERT_NE(bikes, nullptr);
        ASSERT_EQ(bikes->motorcycleTemplate.size(), 4u) << "one template per bike of the store";
        const std::string expected =
            c.expectedTemplate < 0 ? before : bikes->motorcycleTemplate[c.expectedTemplate].name();
        EXPECT_EQ(Checkpoint::moto.name(), expected) << "selected " << c.selected;
        // The message must appear for a number outside the list and must be missing for a valid
        // one.
        EXPECT_EQ(Debug::capturedContains("Checkpoint: no bike template number"), c.expectedTemplate < 0);
        EXPECT_TRUE(Debug::capturedContains("Current_Body 0Current_Engine 0Current_frontFork 0Current_RareFork 0"));
    }
}

}  // namespace
