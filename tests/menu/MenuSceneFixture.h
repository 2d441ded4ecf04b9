#pragma once
// A headless menu for the Menu… tests: a fresh engine and in-memory profile, the real
// "MainMenu" scene builder, and a tiny stand-in "Gameplay" (one object named "RaceMarker").
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "menu/MainmenuController.h"
#include "profile/ProfileKeys.h"
#include "scenes/builders/MainMenuScene.h"
#include "sdk/Analytics.h"

namespace menutest {

class MenuSceneTest : public ::testing::Test {
protected:
    MenuSceneTest() : scope_(engine::PrefStore::openInMemory()) {
        engine::Debug::setEcho(false);
        engine::Debug::clearCapture();
        sdk::Analytics::clearSentEvents();
        engine::SceneManager::clearBuild();
        engine::SceneManager::addToBuild("MainMenu", [] { scenes::buildMainMenuScene(); });
        engine::SceneManager::addToBuild("Gameplay", [] { engine::GameObject::create("RaceMarker"); });
    }
    ~MenuSceneTest() override { engine::SceneManager::clearBuild(); }

    // Loads the menu and runs its first frame.
    MainmenuController& openMenu() {
        engine::SceneManager::loadScene("MainMenu");
        engine.runFrames(2);
        EXPECT_NE(MainmenuController::Instance, nullptr) << "the menu scene has a live controller";
        return *MainmenuController::Instance;
    }
    void load(const std::string& scene) {
        engine::SceneManager::loadScene(scene);
        engine.runFrames(2);
    }
    std::string activeScene() { return engine::SceneManager::getActiveScene().name(); }

    static bool shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeInHierarchy(); }
    static engine::GameObject* find(const std::string& name) { return engine::GameObject::findIncludingInactive(name); }
    static engine::Button* button(const std::string& name) {
        engine::GameObject* o = find(name);
        return o ? o->getComponent<engine::Button>() : nullptr;
    }
    // A player's tap on a button through the UI (pressed, then released a frame later).
    void tap(engine::Button* b) {
        ASSERT_NE(b, nullptr);
        auto& ui = engine.subsystem<engine::UiSystem>();
        engine::Input::system().touchBegin(0, ui.screenCenterOf(b->rectTransform()));
        engine::Input::system().touchEnd(0);
        engine.runFrames(2);
    }
    static int sent(const std::string& event) {
        int n = 0;
        for (const auto& e : sdk::Analytics::sentEvents()) n += e.name == event;
        return n;
    }

    engine::Prefs::Scope scope_;
    engine::Engine engine;
};

}  // namespace menutest
