// UI cost per frame on a menu-sized screen: a level grid of 30 labelled buttons in a scroll
// view, a title, a cash readout, two progress bars and a stat-bar image, at 1280×720.
// Measures the draw-list build (layout, tints, text layout, geometry) and the input pass
// with one finger held on the list (hit-testing, drags).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;

struct MenuScreen {
    Engine engine;
    UiSystem& ui = engine.subsystem<UiSystem>();
    ScrollRect* levels = nullptr;

    MenuScreen() {
        Debug::setEcho(false);
        Canvas* canvas = createCanvas("Menu");
        Image* panel = createPanel(canvas, "LevelSelection", Color{0.1f, 0.1f, 0.15f, 0.9f});
        createText(panel, "Title", "SELECT LEVEL", 90, {0, 420}, {1200, 140});
        createText(panel, "Cash", "Cash: 125000", 48, {700, 470}, {400, 80});
        levels = createScrollView(panel, "Levels", {0, 0}, {1600, 600});
        levels->content->sizeDelta = {30 * 260.0f, 0};
        for (int i = 0; i < 30; ++i) {
            Button* b = createButton(levels->content.get(), "Level" + std::to_string(i), std::to_string(i + 1),
                                     {130.0f + 260.0f * static_cast<float>(i), 0}, {220, 220}, 72);
            b->rectTransform()->anchorAt({0, 0.5f});
            b->rectTransform()->pivot = {0.5f, 0.5f};
            b->interactable = i < 12;
        }
        createSlider(panel, "Progress", {0, -380}, {1200, 30}, false)->setValue(0.4f);
        createSlider(panel, "AIProgress", {0, -430}, {1200, 30}, false)->setValue(0.7f);
        Image* stat = createImage(panel, "Balance", {0, -480}, {600, 30}, Color{1, 0.8f, 0.2f, 1});
        stat->type = ImageType::Filled;
        stat->fillAmount = 0.6f;
        engine.runFrames(2);  // glyphs cut, tints set
    }
};

void BM_UiDrawMenu(benchmark::State& state) {
    MenuScreen menu;
    UiDrawList list;
    for (auto _ : state) {
        list.clear();
        menu.ui.buildDrawList(list, 1280, 720);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_UiDrawMenu);

void BM_UiInputDragAcrossList(benchmark::State& state) {
    MenuScreen menu;
    InputSystem& input = Input::system();
    input.touchBegin(0, {400, 360});
    input.pollInput();
    menu.ui.pollInput();
    float x = 400;
    for (auto _ : state) {
        x = x > 900 ? 400 : x + 3;
        input.touchMove(0, {x, 360});
        input.pollInput();
        menu.ui.pollInput();
    }
}
BENCHMARK(BM_UiInputDragAcrossList);

}  // namespace
