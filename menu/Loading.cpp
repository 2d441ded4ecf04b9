/*
 * Starts the race scene's background load when the component starts, then copies its progress to
 * the slider and the text once a frame until the load is done.
 */
#include "menu/Loading.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"

// A progress of 0.45 gives 0.5; 0.9 and above give 1.
float Loading::barValue(float progress) { return engine::Mathf::clamp01(progress / 0.9f); }

int Loading::percent(float progress) {
    // nearbyint rounds in the default mode: to nearest, ties to even.
    return static_cast<int>(std::nearbyint(barValue(progress) * 100.0f));
}

std::string Loading::percentText(float progress) { return std::to_string(percent(progress)) + " %"; }

void Loading::Start() { startSequence("LoadLevel", LoadLevel()); }

engine::Sequence Loading::LoadLevel() {
    auto load = engine::SceneManager::loadSceneAsync(kRaceScene);
    // A load that could not be started (null) ends the sequence at once.
    while (load && !load->isDone()) {
        const float p = load->progress();
        if (slider) slider->setValue(barValue(p));
        const int q = percent(p);
        if (progressText) progressText->text = std::to_string(q) + " %";
        engine::Debug::log("Loading Percentage " + std::to_string(q));
        // Hands control back until the next frame; without it the loop would hold up the very
        // frames that the load and the bar need.
        co_await engine::nextFrame();
    }
}
