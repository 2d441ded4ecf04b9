// One process, engine after engine: what a race or the garage leaves in the game's class-wide
// slots is gone when the next engine starts, as if the game had been started afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "garage/BIkeUpgradeUI.h"
#include "garage/BikeUI.h"
#include "garage/StoreCamera.h"
#include "menu/MainmenuController.h"
#include "menu/Multiplayer.h"
#include "menu/PlayerStats.h"
#include "race/GameController1.h"
#include "ride/BodyTrigger.h"
#include "ride/Checkpoint.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/builders/GameScenes.h"
#include "track/ControlBike.h"

using namespace engine;

namespace {

// Every class-wide slot of the game, by the name it is registered under.
const char* const kGameSlots[] = {
    "AdsManager::Instance", "MoreGames::Instance", "GameController1::instance", "LevelComplete::instance",
    "CheckPoints::instance", "RideRecorder::instance", "HandleAI::instance", "AIController::instance",
    "StopAI::instance", "SmoothFollow::instace", "Motorcycle_Controller::instance",
    "Motorcycle_Controller::crash", "Motorcycle_Controller::crashed", "Motorcycle_Controller::isControllable",
    "Motorcycle_Controller::score", "BodyTrigger::finish", "BodyTrigger::lastCrashCause", "BodyTrigger::lastEndTime", "Checkpoint::lastPoint",
    "Checkpoint::moto", "Checkpoint::newBike", "ControlBike::origonal", "ControlBike::instance",
    "FreezeRot::instance", "StopBike::instance", "BikeUI::instance", "BikeUI::currentBike", "BikeUI::mybike",
    "BikeUI::selectedBike", "BIkeUpgradeUI::upgradeType", "BIkeUpgradeUI::showDiscountId",
    "BIkeUpgradeUI::instance", "BikeCustomization::instance", "Discounts::instance", "StoreCamera::isMove",
    "GarageView open views", "PlayerStats::totalFail", "SoundController::live", "Multiplayer::instance",
    "VersusTiers live table", "VersusTiers kept table", "MainmenuController::Instance", "MainmenuController::quitApplication",
    "bike files checked", "promo url opener"};

// Checks one direction: each name in the list above must be registered. A registered slot that is
// absent from the list is not noticed, so a new slot has to be added there by hand to be covered.
TEST(SceneFreshEngine, EveryClassWideSlotOfTheGameIsRegistered) {
    const std::vector<std::string> names = ClassState::names();
    for (const char* slot : kGameSlots)
        EXPECT_NE(std::find(names.begin(), names.end(), slot), names.end()) << slot << " is not reset by a new engine";
}

// One class-wide value: change dirties it while the first engine is alive, and atStart returns
// true if the next engine sees the starting value again.
struct Case {
    const char* what;
    std::function<void()> change;  // in the first engine
    std::function<bool()> atStart;
};

// Each case runs its own pair of engines, so the cases do not depend on one another or on their
// order.
TEST(SceneFreshEngine, ValuesThatOutliveASceneDoNotOutliveTheEngine) {
    Debug::setEcho(false);
    // A change must write something other than the starting value, or its case would pass without
    // testing anything. So the score goes to 5 against 0, and isControllable, which starts true,
    // is set to false.
    const Case cases[] = {
        {"crash flag", [] { Motorcycle_Controller::crash = true; }, [] { return !Motorcycle_Controller::crash; }},
        {"crashed flag", [] { Motorcycle_Controller::crashed = true; }, [] { return !Motorcycle_Controller::crashed; }},
        {"controls locked", [] { Motorcycle_Controller::isControllable = false; },
         [] { return Motorcycle_Controller::isControllable; }},
        {"score", [] { Motorcycle_Controller::score = 5; }, [] { return Motorcycle_Controller::score == 0; }},
        {"finish reached", [] { BodyTrigger::finish = true; }, [] { return !BodyTrigger::finish; }},
        {"crash cause", [] { BodyTrigger::lastCrashCause = "rock"; },
         [] { return BodyTrigger::lastCrashCause.empty(); }},
        {"time the ride ended", [] { BodyTrigger::lastEndTime = 12.5; }, [] { return BodyTrigger::lastEndTime == 0; }},
        {"bike template", [] { Checkpoint::moto = Template("old bike", [] { return GameObject::create("old bike"); }); },
         [] { return !Checkpoint::moto.valid(); }},
        {"constraints kept by a control volume", [] { ControlBike::origonal = RigidbodyConstraints::FreezeAll; },
         [] { return ControlBike::origonal == RigidbodyConstraints::None; }},
        {"bikes browsed and chosen", [] { BikeUI::currentBike = BikeUI::mybike = BikeUI::selectedBike = 2; },
         [] { return BikeUI::currentBike == 0 && BikeUI::mybike == 0 && BikeUI::selectedBike == 0; }},
        {"upgrade category", [] { BIkeUpgradeUI::upgradeType = 3; }, [] { return BIkeUpgradeUI::upgradeType == 0; }},
        {"discount shown", [] { BIkeUpgradeUI::showDiscountId = 2; },
         [] { return BIkeUpgradeUI::showDiscountId == 0; }},
        {"store camera moving", [] { StoreCamera::isMove = true; }, [] { return !StoreCamera::isMove; }},
        {"failures shown", [] { PlayerStats::totalFail = 4; }, [] { return PlayerStats::totalFail == 0; }},
        {"quit hook", [] { MainmenuController::quitApplication = [] {}; },
         [] { return !MainmenuController::quitApplication; }},
        {"versus fee table kept after the menu",
         [] {
             // The fee table is meant to outlast its menu object, so the object is destroyed while
             // the first engine still runs. That leaves the kept copy as the thing to be cleared,
             // and atStart checks both the instance and the table.
             auto* tiers = GameObject::create("tiers")->addComponent<Multiplayer>();
             tiers->mData = {{"Rookie", 500}};
             destroyImmediate(tiers->gameObject());
         },
         [] { return Multiplayer::instance == nullptr && !VersusTiers::known(); }},
    };
    for (const Case& c : cases) {
        {
            // The inner block destroys the first engine before the second is built, so two engines
            // never overlap.
            Engine first;
            c.change();
            // Runs a frame after the change, so the value has been through a running engine and
            // not just set and dropped.
            first.runFrames(1);
        }
        Engine second;
        // Checked before the second engine runs a frame: the value must be back as soon as the
        // engine exists, not after some later start-up code has set it.
        EXPECT_TRUE(c.atStart()) << c.what << " leaked into the next engine";
    }
}

// What broke a whole-suite run: a race left its bike template behind, and the next engine's
// race controller built a second player bike from it.
TEST(SceneFreshEngine, ARaceControllerInTheNextEngineBuildsNoBikeOfTheLastRace) {
    Debug::setEcho(false);
    // Declared outside the inner block, so the same profile store serves both engines. What
    // differs between them is the engine, not the saved data.
    Prefs::Scope profile(PrefStore::openInMemory());
    {
        Engine first;
        scenes::GameSceneOptions options;
        options.gameplay.level = "desert/1";
        scenes::registerGameScenes(options);
        SceneManager::loadScene("Gameplay");
        // Gives the loaded scene 30 frames to start up and choose its bike.
        first.runFrames(30);
        // The test depends on this: unless the first engine really left a template and a live bike
        // behind, finding no bike in the second would prove nothing.
        ASSERT_TRUE(Checkpoint::moto.valid()) << "the race chose a bike";
        ASSERT_TRUE(Motorcycle_Controller::instance);
    }
    Engine second;
    // The controller is added by hand, without loading the Gameplay scene, so nothing in this
    // engine chooses a bike template for it. A bike could then come from a template left over from
    // the first engine.
    auto* race = GameObject::create("GameController")->addComponent<GameController1>();
    // Drops what has been logged so far, so the message looked for below must come from the two
    // frames that follow.
    Debug::clearCapture();
    second.runFrames(2);
    EXPECT_FALSE(race->playerBike) << "no bike without a template chosen in this engine";
    EXPECT_FALSE(Motorcycle_Controller::instance);
    // Shows that the controller did run and reached the point of building a bike. Without this,
    // the two checks above would also pass for a controller that had done nothing at all.
    EXPECT_TRUE(Debug::capturedContains("GameController1: no bike template chosen"));
}

}  // namespace
