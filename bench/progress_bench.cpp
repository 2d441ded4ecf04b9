// What the progression panels cost where players wait for them: building the race screen's
// item pop-up (reading the item table and painting its thirteen pictures) and the rank panel,
// as every race scene load does, and one showing of the item pop-up.
#include <benchmark/benchmark.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiFactory.h"
#include "race/UnlockCompleteItem.h"
#include "scenes/art/ProgressIcons.h"
#include "scenes/builders/ProgressPopups.h"

namespace {

using namespace engine;

void BM_BuildRewardPanels(benchmark::State& state) {
    Debug::setEcho(false);
    for (auto _ : state) {
        Engine engine;
        Canvas* canvas = createCanvas("Race Canvas");
        benchmark::DoNotOptimize(scenes::buildUnlockPopup(canvas, {}));
        benchmark::DoNotOptimize(scenes::buildWorldRankPanel(canvas, {}));
    }
}
BENCHMARK(BM_BuildRewardPanels)->Unit(benchmark::kMillisecond);

void BM_PaintItemPicture(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(scenes::makeItemPicture("kit", Color{0.8f, 0.2f, 0.2f, 1}));
}
BENCHMARK(BM_PaintItemPicture)->Unit(benchmark::kMicrosecond);

void BM_ShowItemPopup(benchmark::State& state) {
    Debug::setEcho(false);
    Prefs::Scope profile(PrefStore::openInMemory());
    Engine engine;
    UnlockCompleteItem* item = scenes::buildUnlockPopup(createCanvas("Race Canvas"), {});
    for (auto _ : state) {
        UnlockCompleteItem::itemNo(0);
        item->time(0);
        item->gameObject()->setActive(true);
        item->gameObject()->setActive(false);
    }
}
BENCHMARK(BM_ShowItemPopup)->Unit(benchmark::kMicrosecond);

}  // namespace
