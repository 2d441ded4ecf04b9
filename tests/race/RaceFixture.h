#pragma once
// The real race scene in a fresh engine with an in-memory profile: a race is started the way
// the menu starts one (profile keys, then "Gameplay"), or on a level named directly.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/audio/AudioSystem.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "menu/MainmenuController.h"
#include "profile/ProfileKeys.h"
#include "race/GameController1.h"
#include "scenes/builders/GameplayScene.h"
#include "sdk/Analytics.h"

class RaceFixture : public ::testing::Test {
protected:
    RaceFixture() : profile_(engine::PrefStore::openInMemory()) {
        engine::Debug::setEcho(false);
        engine::Audio::system().open(engine::AudioBackendKind::Null);
        engine::Debug::clearCapture();
        sdk::Analytics::clearSentEvents();
    }

    // Builds "Gameplay" and runs its first frame (the race start). `level` empty: the profile's.
    GameController1* startRace(const std::string& level = "", const std::function<void()>& beforeStart = {}) {
        engine::SceneManager::clearBuild();
        engine::SceneManager::addToBuild("MainMenu", [] {});
        engine::SceneManager::addToBuild("Gameplay", [level] {
            scenes::GameplayOptions options;
            options.level = level;
            options.bike.clear();  // as the menu starts a race: the bike chosen in the store
            scenes::buildGameplayScene(options);
        });
        engine::SceneManager::loadScene("Gameplay");
        engine::Engine& current = engine::Engine::current();  // a test may run a race in an engine of its own
        current.tick(kFrame);
        if (beforeStart) beforeStart();
        current.tick(0);
        return GameController1::instance.get();
    }

    // The menu's choice of an environment level (0-based index).
    GameController1* startEnvironmentRace(int stage, int levelIndex) {
        static const std::string_view keys[] = {ProfileKeys::Desert_No, ProfileKeys::Snow_No, ProfileKeys::Ship_No};
        engine::Prefs::setInt(ProfileKeys::Stage, stage);
        engine::Prefs::setInt(keys[stage], levelIndex);
        return startRace();
    }

    // A collider tagged `tag`, out of the way, to hand to trigger handlers.
    engine::Collider* thing(const char* tag) {
        engine::GameObject* o = engine::GameObject::create(std::string("thing ") + tag);
        o->setTag(tag);
        auto* c = o->addComponent<engine::BoxCollider>();
        c->setIsTrigger(true);
        o->transform()->setPosition({0, -80, 0});
        return c;
    }

    void run(float seconds) { engine_.runSeconds(seconds, kFrame); }
    std::string activeScene() { return engine::SceneManager::getActiveScene().name(); }

    static constexpr float kFrame = 0.02f;
    engine::Prefs::Scope profile_;
    engine::Engine engine_;
};
