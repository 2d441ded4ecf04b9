// The real main menu: building the scene (load and first frame), one menu frame on the main
// screen at 1280×720, and one keyboard focus step (it scans the buttons in view and hit-tests
// each one).
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiNavigation.h"
#include "menu/MainmenuController.h"
#include "scenes/builders/MainMenuScene.h"

namespace {

using namespace engine;

struct Menu {
    Prefs::Scope profile{PrefStore::openInMemory()};
    Engine engine;
    Menu() {
        Debug::setEcho(false);
        SceneManager::clearBuild();
        SceneManager::addToBuild("MainMenu", [] { scenes::buildMainMenuScene(); });
        SceneManager::loadScene("MainMenu");
        engine.runFrames(2);
    }
    ~Menu() { SceneManager::clearBuild(); }
};

void BM_MenuSceneBuild(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) {
        SceneManager::loadScene("MainMenu");
        menu.engine.runFrames(1);
    }
}
BENCHMARK(BM_MenuSceneBuild)->Unit(benchmark::kMillisecond);

void BM_MenuFrame(benchmark::State& state) {
    Menu menu;
    for (auto _ : state) menu.engine.runFrames(1);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MenuFocusStep(benchmark::State& state) {
    Menu menu;
    auto& nav = menu.engine.subsystem<UiNavigation>();
    bool right = true;
    for (auto _ : state) {
        if (!nav.move({right ? 1.f : -1.f, 0})) right = !right;
    }
}
BENCHMARK(BM_MenuFocusStep)->Unit(benchmark::kMicrosecond);

}  // namespace
