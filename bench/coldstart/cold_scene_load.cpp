// flipside_cold_load SCENE [LEVEL]: builds one of the game's scenes in this fresh process, as
// the game does (a fresh profile, the silent output of a headless run), and prints how long
// that took: "build_ms=… first_frame_ms=…" (the scene's build and first frame, then one more
// frame). bench/startup_bench.cpp starts it once per measurement, so nothing a previous load
// left in memory (fonts, icons, level files, clips) makes a load look cheaper than a player's.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "scenes/builders/GameScenes.h"

int main(int argc, char** argv) {
    using Clock = std::chrono::steady_clock;
    if (argc < 2) {
        std::fprintf(stderr, "usage: flipside_cold_load MainMenu|Gameplay [LEVEL]\n");
        return 2;
    }
    setenv("FLIPSIDE_AUDIO", "null", 1);
    try {
        engine::Debug::setEcho(false);
        engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
        engine::Engine engine;
        scenes::GameSceneOptions options;
        if (argc > 2) options.gameplay.level = argv[2];
        scenes::registerGameScenes(options);
        const auto start = Clock::now();
        engine::SceneManager::loadScene(argv[1]);
        engine.tick(0);
        const auto built = Clock::now();
        engine.tick(1.0f / 60.0f);
        const auto framed = Clock::now();
        const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        std::printf("build_ms=%.3f first_frame_ms=%.3f\n", ms(built - start), ms(framed - built));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flipside_cold_load: %s\n", e.what());
        return 1;
    }
}
