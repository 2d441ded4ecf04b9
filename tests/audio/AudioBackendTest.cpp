/*
 * Checks which output the audio system ends up with and that sources keep time on it.
 * SDL_AUDIODRIVER picks a working or a missing SDL driver and FLIPSIDE_AUDIO picks the backend, so
 * no sound hardware is needed. Each variable is set before the Engine is built and, being declared
 * first, is restored only after the Engine is gone. A real device advances playback on its own
 * thread, so that test waits on the clock, while the silent backend advances with engine time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audio_test;

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // The name is kept as a bare pointer, so it must outlive the object; the string literals used
    // here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv, because the pointer from getenv may stop being
        // valid once the environment changes. had_ tells a variable that was unset from one set to
        // an empty string.
        if (const char* old = std::getenv(name)) had_ = true, old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(AudioBackend, OpeningWithTheDummyDriverDoesNotFail) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Engine engine;
    AudioSystem& audio = engine.subsystem<AudioSystem>();
    EXPECT_EQ(audio.open(AudioBackendKind::Sdl), AudioBackendKind::Sdl) << audio.backendDescription();
    EXPECT_NE(audio.backendDescription().find("dummy"), std::string::npos) << audio.backendDescription();

    // The device's own thread pulls the mix: a playing loop moves on without mix() calls.
    auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
    s->setClip(constantClip(44100));
    s->setLoop(true);
    s->play();
    // The device thread starts pulling at a moment the test cannot know, so it polls for up to
    // five seconds rather than sleeping for a fixed time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s->time() == 0.0f && std::chrono::steady_clock::now() < deadline) {
        engine.tick(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(s->time(), 0.0f) << "the dummy device never pulled samples";
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioBackend, WithoutAUsableDeviceEverythingRunsSilentAndNothingFails) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    // Messages captured by earlier tests are dropped, so a match below must come from this run.
    Debug::clearCapture();
    Engine engine;
    AudioSystem& audio = engine.subsystem<AudioSystem>();
    EXPECT_EQ(audio.open(AudioBackendKind::Sdl), AudioBackendKind::Null);
    EXPECT_TRUE(Debug::capturedContains("running silent")) << "one log line says why there is no sound";

    auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
    s->setClip(constantClip(44100 / 2));  // half a second
    s->play();
    EXPECT_TRUE(s->isPlaying());
    // 0.4 s is inside the half-second clip; the 0.2 s that follow bring the total to 0.6 s, past
    // its end.
    engine.runSeconds(0.4f);
    EXPECT_TRUE(s->isPlaying()) << "the null backend keeps time like a device";
    engine.runSeconds(0.2f);
    EXPECT_FALSE(s->isPlaying()) << "a one-shot still ends after its length";
}

TEST(AudioBackend, TheSystemOpensAnOutputOnFirstUse) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ScopedEnv choice("FLIPSIDE_AUDIO", "sdl");
    Engine engine;
    auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
    s->setClip(constantClip(1000));
    // No open() call comes before this: using the source is what makes the system choose an
    // output.
    s->play();
    EXPECT_TRUE(s->isPlaying());
    const AudioBackendKind kind = Audio::system().backend();
    EXPECT_TRUE(kind == AudioBackendKind::Sdl || kind == AudioBackendKind::Null) << toString(kind);
}

TEST(AudioBackend, FlipsideAudioNullKeepsARunSilentWithoutTryingADevice) {
    ScopedEnv choice("FLIPSIDE_AUDIO", "null");
    Engine engine;
    GameObject::create("Speaker")->addComponent<AudioSource>();
    EXPECT_EQ(Audio::system().backend(), AudioBackendKind::Null);
}

TEST(AudioBackend, SwitchingBackendsKeepsSourcesPlaying) {
    Engine engine;
    AudioSystem& audio = engine.subsystem<AudioSystem>();
    audio.open(AudioBackendKind::Null);
    auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
    s->setClip(constantClip(44100));
    s->setLoop(true);
    s->play();
    // With the manual backend the test pulls samples itself through mix(), so it can check that
    // the voice was carried over and sounds.
    audio.open(AudioBackendKind::Manual);
    EXPECT_TRUE(s->isPlaying());
    std::vector<float> out(64);
    audio.mix(out.data(), 64);
    EXPECT_NEAR(out[63], 0.5f, 1e-6f);
}

}  // namespace
