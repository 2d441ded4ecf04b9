#pragma once
// A tiny scene for audio tests: a fresh engine whose audio system runs the Manual
// backend, so samples come only from mix() and every test is deterministic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace audio_test {

using namespace engine;

// A clip holding one value, so the mix shows the gain directly (0.5 stays below the soft-clip knee).
inline std::shared_ptr<AudioClip> constantClip(int frames, float value = 0.5f, const char* name = "constant") {
    return AudioClip::create(name, std::vector<float>(frames, value));
}

// A clip whose sample i is 0.5 · i / frames: the mix shows the playback position
// (and stays below the soft-clip knee).
inline std::shared_ptr<AudioClip> rampClip(int frames) {
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) s[i] = 0.5f * static_cast<float>(i) / frames;
    return AudioClip::create("ramp", std::move(s));
}

inline float peak(const std::vector<float>& b) {
    float m = 0;
    for (float x : b) m = std::max(m, std::fabs(x));
    return m;
}

inline float rms(const std::vector<float>& b) {
    if (b.empty()) return 0;
    double s = 0;
    for (float x : b) s += static_cast<double>(x) * x;
    return static_cast<float>(std::sqrt(s / b.size()));
}

class AudioFixture : public ::testing::Test {
protected:
    Engine engine;
    AudioSystem& audio = engine.subsystem<AudioSystem>();

    AudioFixture() { audio.open(AudioBackendKind::Manual); }

    std::vector<float> mix(int frames) {
        std::vector<float> out(frames);
        audio.mix(out.data(), frames);
        return out;
    }
    void frame() { engine.tick(1.0f / 60.0f); }

    // A source on its own object, not playing, with `clip`.
    AudioSource* addSource(std::shared_ptr<AudioClip> clip, const char* name = "Speaker") {
        auto* source = GameObject::create(name)->addComponent<AudioSource>();
        source->setClip(std::move(clip));
        return source;
    }
};

}  // namespace audio_test
