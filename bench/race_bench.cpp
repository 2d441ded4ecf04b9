// The race scene: simulated seconds per CPU second of a versus race (the player's replay and the
// computer opponent, headless), and the time to load "Gameplay" with every level of the game.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"
#include "profile/ProfileKeys.h"
#include "scenes/builders/GameplayScene.h"

namespace {

double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void BM_VersusRaceSimulatedSecondsPerCpuSecond(benchmark::State& state) {
    engine::Debug::setEcho(false);
    records::Replay replay;
    replay.level = "versus/1";
    for (int i = 0; i < 500; ++i) replay.append({true, false, false, false, 0});
    double simulated = 0, cpu = 0, wheelGap = 0, riderGap = 0;
    bool opponentFinished = true;
    for (auto _ : state) {
        engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
        engine::Engine engine;
        harness::RideOptions options;
        options.replay = replay;
        const double start = cpuSeconds();
        const harness::RideReport report = harness::runRide(options);
        cpu += cpuSeconds() - start;
        simulated += report.simulated;
        opponentFinished = opponentFinished && report.opponent.outcome == "finished";
        wheelGap = std::max(wheelGap, static_cast<double>(report.maxJointGap));
        riderGap = std::max(riderGap, static_cast<double>(report.maxRiderJointGap));
        benchmark::DoNotOptimize(report.distance);
    }
    state.counters["simulated_s_per_cpu_s"] = simulated / cpu;
    state.counters["opponent_finished"] = opponentFinished ? 1 : 0;
    state.counters["worst_wheel_gap_mm"] = wheelGap * 1000;
    state.counters["worst_rider_joint_gap_mm"] = riderGap * 1000;
}
BENCHMARK(BM_VersusRaceSimulatedSecondsPerCpuSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

// From the load request to the first frame of the race: every level object of the game is built,
// the chosen one activated and the bike placed.
void BM_GameplaySceneLoadWithEveryLevel(benchmark::State& state) {
    engine::Debug::setEcho(false);
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    engine::Prefs::setInt(ProfileKeys::Stage, static_cast<int>(state.range(0)));
    engine::Engine engine;
    engine::Audio::system().open(engine::AudioBackendKind::Null);
    engine::SceneManager::clearBuild();
    engine::SceneManager::addToBuild("MainMenu", [] {});
    engine::SceneManager::addToBuild("Gameplay", [] { scenes::buildGameplayScene({}); });
    for (auto _ : state) {
        engine::SceneManager::loadScene("Gameplay");
        engine.tick(0.02f);  // builds the scene
        engine.tick(0);      // the race starts
    }
}
BENCHMARK(BM_GameplaySceneLoadWithEveryLevel)->Arg(0)->Arg(3)->ArgName("stage")->Unit(benchmark::kMillisecond);

}  // namespace
