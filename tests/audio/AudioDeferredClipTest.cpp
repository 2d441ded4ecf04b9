// Clips made when first needed: their length is known at once, their samples are made once,
// only where something can hear them, and never on the device's thread.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/ClipMaker.h"
#include "engine/core/Debug.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audio_test;

namespace {

// A deferred clip of `frames` frames at 0.5 whose maker counts its calls.
std::shared_ptr<AudioClip> countedClip(int frames, std::atomic<int>& calls, int madeFrames = -1) {
    // The default madeFrames of -1 makes the maker return exactly the declared length; another
    // value makes it return too few or too many frames. The maker holds a reference to calls, so
    // the counter must still exist whenever the clip may be made.
    return AudioClip::createDeferred("counted", frames, [&calls, frames, madeFrames] {
        ++calls;
        return std::vector<float>(madeFrames < 0 ? frames : madeFrames, 0.5f);
    });
}

// Sets an environment variable for the life of the object, then puts back the old value, or unsets
// the variable if there was none.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (const char* old = getenv(name)) had_ = true, old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

TEST(AudioDeferredClip, KnowsItsLengthBeforeItIsMadeAndKeepsItWhateverTheMakerGives) {
    struct Case {
        int declared, made;
    };
    // The declared length wins over what the maker returns. With 1000 declared and 600 made,
    // frames 600 to 999 are filled with zeros; with 1500 made, the last 500 are cut off; with 0
    // declared, the 10 made frames all go.
    for (const Case c : {Case{1000, 1000}, Case{1000, 600}, Case{1000, 1500}, Case{0, 10}}) {
        std::atomic<int> calls = 0;
        const auto clip = countedClip(c.declared, calls, c.made);
        EXPECT_EQ(clip->samples(), c.declared);
        EXPECT_NEAR(clip->length(), c.declared / 44100.0f, 1e-6f);
        EXPECT_FALSE(clip->isMade());
        EXPECT_EQ(clip->dataIfMade(), nullptr);
        // -1 stands for "not made yet", which keeps it apart from a maker that returned no frames.
        EXPECT_EQ(clip->madeFrames(), -1);
        EXPECT_EQ(calls, 0) << "nothing is made before it is asked for";

        const std::vector<float>& s = clip->data();
        ASSERT_EQ(static_cast<int>(s.size()), c.declared) << "made " << c.made;
        // madeFrames() reports what the maker returned before padding or cutting, so 600 or 1500
        // here although data() holds 1000.
        EXPECT_EQ(clip->madeFrames(), c.made);
        for (int i = 0; i < c.declared; ++i)
            ASSERT_EQ(s[i], i < c.made ? 0.5f : 0.0f) << "made " << c.made << ", frame " << i;
        // The same vector is handed out each time, not a copy, so its address can be compared.
        EXPECT_EQ(clip->dataIfMade(), &s);
        clip->data();
        EXPECT_EQ(calls, 1);
    }
}

TEST(AudioDeferredClip, IsMadeOnceWhenManyThreadsAskAtOnce) {
    std::atomic<int> calls = 0;
    const auto clip = countedClip(44100, calls);
    std::vector<std::thread> askers;
    // Sized before the threads start, so each thread writes its own element and the vector never
    // moves under them.
    std::vector<const std::vector<float>*> seen(8, nullptr);
    for (int i = 0; i < 8; ++i) askers.emplace_back([&, i] { seen[i] = &clip->data(); });
    for (auto& t : askers) t.join();
    EXPECT_EQ(calls, 1);
    // Equal addresses show that every thread got the one finished buffer, including those that
    // asked while it was being made.
    for (const auto* s : seen) EXPECT_EQ(s, &clip->data());
}

TEST(AudioDeferredClip, TheSilentOutputKeepsTimeWithoutEverMakingTheClip) {
    Engine engine;
    engine.subsystem<AudioSystem>().open(AudioBackendKind::Null);
    std::atomic<int> calls = 0;
    auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
    s->setClip(countedClip(44100 / 2, calls));  // half a second
    s->play();
    // The clip lasts 0.5 s: at 0.4 s it is still playing, and at 0.6 s it is over. The declared
    // length is enough to work this out without samples.
    engine.runSeconds(0.4f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(s->time(), 0.3f) << "the voice moves on as if heard";
    engine.runSeconds(0.2f);
    EXPECT_FALSE(s->isPlaying()) << "a one-shot still ends after its length";
    EXPECT_EQ(calls, 0) << "a clip nobody can hear is never made";
}

TEST(AudioDeferredClip, ADeviceHoldsAnUnmadeClipSilentAtItsStartInsteadOfMakingItOnItsThread) {
    AudioMixer mixer;
    // This is how a mixer behaves under a device: mix() must not run a maker, which could take
    // longer than the device can wait. An unmade clip gives silence and its voice stays where it
    // is.
    mixer.holdUnmadeClips(true);
    std::atomic<int> calls = 0;
    const auto clip = countedClip(1000, calls);
    const int v = mixer.createVoice();
    mixer.setClip(v, clip);
    mixer.play(v);
    // Filled with 1.0 so that a peak of 0 proves mix() wrote silence over the buffer instead of
    // leaving it alone.
    std::vector<float> out(256, 1.0f);
    mixer.mix(out.data(), 256);
    EXPECT_EQ(peak(out), 0.0f);
    EXPECT_EQ(mixer.position(v), 0.0) << "held at the start, not skipped ahead";
    EXPECT_EQ(mixer.state(v), VoiceState::Playing);
    EXPECT_EQ(calls, 0) << "the device's thread made the clip";

    clip->data();  // a worker makes it
    // The voice needs no second play(): it was still Playing at position 0, so this block covers
    // frames 0 to 255 and leaves it at 256.
    mixer.mix(out.data(), 256);
    EXPECT_NEAR(out[0], 0.5f, 1e-6f) << "then it sounds from its first frame";
    EXPECT_NEAR(mixer.position(v), 256.0, 1e-9);
}

TEST(AudioDeferredClip, WithoutADeviceMixMakesTheClipWhenItFirstSounds) {
    // Holding unmade clips is off unless asked for, so here mix() makes the clip on the calling
    // thread and loses no frames.
    AudioMixer mixer;  // tests and offline rendering pull mix() themselves
    std::atomic<int> calls = 0;
    const int v = mixer.createVoice();
    mixer.setClip(v, countedClip(1000, calls));
    mixer.play(v);
    std::vector<float> out(64);
    mixer.mix(out.data(), 64);
    EXPECT_NEAR(out[63], 0.5f, 1e-6f);
    EXPECT_EQ(calls, 1);
}

TEST(AudioDeferredClip, TheWorkerMakesQueuedClipsInOrderAndSkipsMadeOnes) {
    std::vector<int> order;
    // The makers run on the worker's thread as well as on this one, so the shared list is guarded.
    std::mutex orderMutex;
    auto clipNumbered = [&](int n) {
        return AudioClip::createDeferred("n", 10, [&, n] {
            std::lock_guard lock(orderMutex);
            order.push_back(n);
            return std::vector<float>(10, 0.1f);
        });
    };
    const auto made = clipNumbered(0);
    // Made here, before the worker exists, which puts 0 first in the order and leaves the queue a
    // clip it has to skip.
    made->data();
    ClipMaker maker;
    const auto a = clipNumbered(1), b = clipNumbered(2), c = clipNumbered(3);
    // Five requests lead to three makings: made is done already, and the second a finds its clip
    // made or still waiting from the first.
    for (const auto& clip : {a, made, b, a, c}) maker.make(clip);
    // Waits until the queue is worked off; only then are the flags and the order settled enough to
    // check.
    maker.finish();
    EXPECT_TRUE(a->isMade() && b->isMade() && c->isMade());
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(AudioDeferredClip, ADeviceOpenedInTheBackgroundMakesTheSourcesClipsThenTheOnesAskedAhead) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ScopedEnv choice("FLIPSIDE_AUDIO", "sdl");
    Engine engine;
    AudioSystem& audio = engine.subsystem<AudioSystem>();
    // Keeps play() and tick() from opening an output, so the system stays in its opening state
    // until openInBackground() is called.
    audio.deferOpening();
    std::atomic<int> musicCalls = 0, aheadCalls = 0;
    const auto ahead = countedClip(441, aheadCalls);
    // Asked for before any device is known, so the request has to be remembered until the opening
    // succeeds.
    audio.makeAheadWhenAudible({ahead});
    auto* music = GameObject::create("Music")->addComponent<AudioSource>();
    music->setClip(countedClip(44100, musicCalls));
    music->setLoop(true);
    music->play();
    engine.tick(1.0f / 60.0f);
    EXPECT_TRUE(audio.opening());
    EXPECT_EQ(musicCalls + aheadCalls, 0) << "nothing is made while no device is known";

    audio.openInBackground();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (audio.opening() && std::chrono::steady_clock::now() < deadline) {
        engine.tick(1.0f / 60.0f);  // each frame looks whether the device is open yet
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_FALSE(audio.opening()) << "the device never finished opening";
    ASSERT_EQ(audio.backend(), AudioBackendKind::Sdl) << audio.backendDescription();
    // The clips are made on a worker, so the counts are final only after this wait.
    audio.finishMakingClips();
    EXPECT_EQ(musicCalls, 1);
    EXPECT_EQ(aheadCalls, 1);
    EXPECT_TRUE(music->isPlaying());
}

TEST(AudioDeferredClip, NoDeviceInTheBackgroundRunsSilentAndMakesNothing) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    ScopedEnv choice("FLIPSIDE_AUDIO", "sdl");
    Debug::clearCapture();
    Engine engine;
    AudioSystem& audio = engine.subsystem<AudioSystem>();
    audio.deferOpening();
    std::atomic<int> calls = 0, aheadCalls = 0;
    // Asking ahead depends on the output being audible. Since the opening fails here, this clip
    // must stay unmade like the one being played.
    audio.makeAheadWhenAudible({countedClip(441, aheadCalls)});
    auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
    s->setClip(countedClip(44100, calls));
    s->play();
    audio.openInBackground();
    // backend() blocks until the background opening has an answer, so this test needs no polling
    // loop like the one above.
    EXPECT_EQ(audio.backend(), AudioBackendKind::Null) << "asking waits for the answer";
    EXPECT_TRUE(Debug::capturedContains("running silent"));
    // 1.1 s of engine time goes past the end of the one-second clip.
    engine.runSeconds(1.1f);
    EXPECT_FALSE(s->isPlaying()) << "the silent output keeps time";
    EXPECT_EQ(calls + aheadCalls, 0);
}

}  // namespace
