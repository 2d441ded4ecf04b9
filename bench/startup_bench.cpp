// Start-up costs the player waits for. Scene loads from a cold process: each measurement starts
// flipside_cold_load (bench/coldstart), which builds the scene in a process of its own and
// reports the build; the iteration time is that build (the load as a player's first), the
// counters give its first frame and the whole process from start to exit. Then the audio work
// that start-up no longer does: making every clip, and opening the silent output.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

extern char** environ;

namespace {

struct ColdLoad {
    bool ok = false;
    double buildMs = 0;
    double firstFrameMs = 0;
    double processMs = 0;
};

std::filesystem::path helperPath() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "flipside_cold_load";
}

ColdLoad runColdLoad(const std::vector<std::string>& args) {
    ColdLoad result;
    int out[2];
    if (pipe(out) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string helper = helperPath().string();
    std::vector<char*> argv{const_cast<char*>(helper.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, helper.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return result;
    result.processMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    result.ok = std::sscanf(text.c_str(), "build_ms=%lf first_frame_ms=%lf", &result.buildMs, &result.firstFrameMs) == 2;
    return result;
}

void coldLoad(benchmark::State& state, std::vector<std::string> args) {
    double frame = 0, process = 0;
    for (auto _ : state) {
        const ColdLoad load = runColdLoad(args);
        if (!load.ok) {
            state.SkipWithError("flipside_cold_load failed (is it built beside the bench?)");
            return;
        }
        state.SetIterationTime(load.buildMs / 1000.0);
        frame += load.firstFrameMs;
        process += load.processMs;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = frame / n;
    state.counters["process_ms"] = process / n;
}

void BM_ColdLoadMainMenu(benchmark::State& state) { coldLoad(state, {"MainMenu"}); }
BENCHMARK(BM_ColdLoadMainMenu)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The race scene as the menu's loading screen builds it (the profile's level: Desert 1).
void BM_ColdLoadGameplay(benchmark::State& state) { coldLoad(state, {"Gameplay"}); }
BENCHMARK(BM_ColdLoadGameplay)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ColdLoadGameplayShip10(benchmark::State& state) { coldLoad(state, {"Gameplay", "ship/10"}); }
BENCHMARK(BM_ColdLoadGameplayShip10)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// What a source of a clip not made yet costs a silent run: registering, playing, and a second
// of the null output keeping its time (no clip is made).
void BM_SilentSourceSecond(benchmark::State& state) {
    engine::Engine engine;
    auto& audio = engine.subsystem<engine::AudioSystem>();
    audio.open(engine::AudioBackendKind::Null);
    auto clip = engine::AudioClip::createDeferred("never made", 44100 * 8, [] { return std::vector<float>(44100 * 8); });
    for (auto _ : state) {
        engine::AudioMixer& mixer = audio.mixer();
        const int v = mixer.createVoice();
        mixer.setClip(v, clip);
        mixer.setParams(v, {1.0f, 1.0f, true});
        mixer.play(v);
        for (int i = 0; i < 60; ++i) mixer.advance(735);
        mixer.destroyVoice(v);
    }
    if (clip->isMade()) state.SkipWithError("the silent output made the clip");
}
BENCHMARK(BM_SilentSourceSecond)->Unit(benchmark::kMicrosecond);

}  // namespace
