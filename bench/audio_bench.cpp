// The mixer's cost per device buffer (512 frames, 11.6 ms of sound) with a number of
// voices at changing pitches, and the one-time cost of synthesising the clips.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/AudioMixer.h"
#include "scenes/art/SynthClips.h"

using namespace engine;
namespace SynthClips = scenes::SynthClips;

static void BM_AudioMixDeviceBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    AudioMixer mixer;
    const auto clip = SynthClips::engineLoop();
    std::vector<int> ids;
    for (int i = 0; i < voices; ++i) {
        const int v = mixer.createVoice();
        mixer.setClip(v, clip);
        mixer.setParams(v, {0.5f + 1.3f * i / std::max(voices, 1), 0.3f, true});
        mixer.play(v);
        ids.push_back(v);
    }
    std::vector<float> out(audio_constants::kDeviceBufferFrames);
    float pitch = 0.5f;
    for (auto _ : state) {
        pitch = pitch > 1.8f ? 0.5f : pitch + 0.01f;  // the engine's pitch moves every frame
        mixer.setParams(ids.front(), {pitch, 0.3f, true});
        mixer.mix(out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * out.size());
}
BENCHMARK(BM_AudioMixDeviceBuffer)->Arg(1)->Arg(8)->Arg(32);

static void BM_AudioSynthAllClipsFirstUse(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SynthClips::makeAll());  // first iteration makes them
}
BENCHMARK(BM_AudioSynthAllClipsFirstUse)->Iterations(1)->UseRealTime();
