// The garage's cost: building the showroom (four bike models with every part level) and both
// screens, as the menu scene does on entry; and one menu frame with the upgrade screen open and
// the camera and bars gliding.
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiFactory.h"
#include "garage/BIkeUpgradeUI.h"
#include "garage/BikeUI.h"
#include "scenes/builders/GarageScreens.h"
#include "scenes/builders/GarageShowroom.h"
#include "scenes/readers/GarageCatalogue.h"

namespace {

using namespace engine;

// Gives a fill function its own stretched object on the canvas to build a screen in.
GameObject* screenObject(Canvas* canvas, const char* name) {
    RectTransform* rt = createUiObject(canvas, name);
    rt->stretch();
    return rt->gameObject();
}

// Every pass makes a new Engine, so no pass builds on top of the last one's objects; the engine's
// own set-up and teardown are therefore timed too. The catalogue is fetched before the loop, which
// keeps reading it out of the figure.
void BM_GarageBuild(benchmark::State& state) {
    Debug::setEcho(false);
    Prefs::Scope profile(PrefStore::openInMemory());
    const scenes::GarageCatalogue& catalogue = scenes::garageCatalogue();
    for (auto _ : state) {
        Engine engine;
        scenes::GarageShowroom showroom = scenes::buildGarageShowroom(catalogue);
        Canvas* canvas = createCanvas("MenuCanvas");
        scenes::fillBikeStoreScreen(screenObject(canvas, "BikeStore"), catalogue, showroom);
        scenes::fillBikeUpgradeScreen(screenObject(canvas, "BikeUpgrade"), showroom);
        benchmark::DoNotOptimize(showroom.root);
    }
}
BENCHMARK(BM_GarageBuild)->Unit(benchmark::kMillisecond);

// Unlike the build benchmark, this keeps one engine for the whole run, so each timed frame carries
// on from the state the previous one left.
void BM_GarageUpgradeFrame(benchmark::State& state) {
    Debug::setEcho(false);
    Prefs::Scope profile(PrefStore::openInMemory());
    Engine engine;
    const scenes::GarageCatalogue& catalogue = scenes::garageCatalogue();
    scenes::GarageShowroom showroom = scenes::buildGarageShowroom(catalogue);
    Canvas* canvas = createCanvas("MenuCanvas");
    BikeUI* store = scenes::fillBikeStoreScreen(screenObject(canvas, "BikeStore"), catalogue, showroom);
    BIkeUpgradeUI* upgrades = scenes::fillBikeUpgradeScreen(screenObject(canvas, "BikeUpgrade"), showroom);
    // The first frame after the build runs outside the loop, so one-time work done in it is not
    // counted.
    engine.runFrames(1);
    store->gameObject()->setActive(false);
    // Both calls come before the loop: their own cost stays out of the result, while what they set
    // moving is updated by the timed frames.
    upgrades->OnUpgradeClick(1);
    upgrades->Upgrade(2);
    for (auto _ : state) engine.runFrames(1);
}
BENCHMARK(BM_GarageUpgradeFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
