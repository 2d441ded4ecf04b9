/*
 * Checks the synthesised audio clips as raw samples, played through the mixer, and inside a
 * running engine. One table gives the expected length and loop flag of each clip, and the flag
 * decides whether a clip must fade to silence or join its own start. Clips are shared by the whole
 * process and stay made once built, so no test here may assume a clip is still unmade. The last
 * test therefore compares which clips are made before and after a ride.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"
#include "scenes/art/SynthClips.h"
#include "tests/audio/AudioTestSupport.h"

using namespace audio_test;
namespace SynthClips = scenes::SynthClips;

namespace {

struct Named {
    const char* name;
    std::shared_ptr<AudioClip> (*make)();
    bool loops;
    float seconds;
};
// The order matters: ClipsAreBuiltOnceAndShared matches this table entry by entry with
// SynthClips::all(), so a new clip needs the same position in both.
const Named kClips[] = {
    {"engineLoop", &SynthClips::engineLoop, true, 2.0f},
    {"crowdCheer", &SynthClips::crowdCheer, false, 3.5f},
    {"crowdOoh", &SynthClips::crowdOoh, false, 2.0f},
    {"hit", &SynthClips::hit, false, 0.45f},
    {"checkpointChime", &SynthClips::checkpointChime, false, 1.1f},
    {"winSting", &SynthClips::winSting, false, 2.0f},
    {"loseSting", &SynthClips::loseSting, false, 2.4f},
    {"buttonClick", &SynthClips::buttonClick, false, 0.04f},
    {"menuMusic", &SynthClips::menuMusic, true, 8.0f},
};

// The sample-to-sample steps of a clip, as if it were played round and round.
std::vector<float> sortedSteps(const std::vector<float>& s) {
    // Sorted ascending, so a caller reads a percentile by index and the largest step from back().
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::sort(steps.begin(), steps.end());
    return steps;
}

TEST(AudioSynthClips, EveryClipIsAudibleAndWithinFullScale) {
    for (const Named& c : kClips) {
        const std::shared_ptr<AudioClip> clip = c.make();
        ASSERT_TRUE(clip) << c.name;
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->frequency(), engine::audio_constants::kMixRate) << c.name;
        EXPECT_NEAR(clip->length(), c.seconds, 0.01f) << c.name;
        const std::vector<float>& s = clip->data();
        EXPECT_EQ(clip->madeFrames(), clip->samples()) << c.name << ": its builder and its handle disagree on the length";
        EXPECT_GT(rms(s), 0.02f) << c.name << " is (nearly) silent";
        EXPECT_GT(peak(s), 0.3f) << c.name << " is too quiet";
        // ASSERT rather than EXPECT stops at the first bad sample instead of reporting thousands.
        // NaN is caught by isfinite.
        for (size_t i = 0; i < s.size(); ++i)
            ASSERT_TRUE(std::isfinite(s[i]) && s[i] >= -1.0f && s[i] <= 1.0f) << c.name << " sample " << i;
    }
}

TEST(AudioSynthClips, OneShotsRiseFromSilenceAndEndInIt) {
    for (const Named& c : kClips) {
        if (c.loops) continue;
        // The handle is a temporary, so this reference stays valid only because SynthClips keeps
        // the clip alive.
        const std::vector<float>& s = c.make()->data();
        EXPECT_LT(std::fabs(s.front()), 1e-3f) << c.name << " starts with a click";
        EXPECT_EQ(s.back(), 0.0f) << c.name << " ends with a click";
    }
}

TEST(AudioSynthClips, LoopingClipsJoinTheirEndToTheirStartWithoutAJump) {
    for (const Named& c : kClips) {
        if (!c.loops) continue;
        const std::vector<float>& s = c.make()->data();
        const std::vector<float> steps = sortedSteps(s);
        const float seam = std::fabs(s.front() - s.back());
        // With 1000 steps this picks index 990, so a few unusually steep steps inside the loop
        // cannot excuse a large seam.
        const float typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(seam, typical) << c.name << ": the step from the last sample to the first (" << seam
                                 << ") is bigger than 99% of the steps inside the loop";
        // No slow drift either: the loop's two ends sit at the same level.
        double headMean = 0, tailMean = 0;
        const int w = 441;  // 10 ms
        for (int i = 0; i < w; ++i) headMean += s[i], tailMean += s[s.size() - 1 - i];
        // The sums differ by w times the difference in means, so dividing by w allows the two 10
        // ms averages to be at most 0.1 apart.
        EXPECT_LT(std::fabs(headMean - tailMean) / w, 0.1) << c.name;
    }
}

TEST(AudioSynthClips, TheEngineLoopPlayedAtRidingPitchesNeverClicksAtTheSeam) {
    AudioMixer mixer;
    const int v = mixer.createVoice();
    mixer.setClip(v, SynthClips::engineLoop());
    const std::vector<float>& clip = SynthClips::engineLoop()->data();
    const float clipMax = sortedSteps(clip).back();
    for (float pitch : {0.5f, 1.0f, 1.37f, 1.8f}) {
        mixer.setParams(v, {pitch, 1.0f, true});
        mixer.play(v);
        // Play across the loop point twice over and look at every step.
        const int n = static_cast<int>(2.2 * clip.size() / pitch);
        std::vector<float> out(n);
        mixer.mix(out.data(), n);
        float worst = 0;
        for (int i = 1; i < n; ++i) worst = std::max(worst, std::fabs(out[i] - out[i - 1]));
        // Above pitch 1 one output step spans several clip steps, so the bound grows with it: 1.8
        // times the clip's largest step at pitch 1.8. Slower playback can still show one whole
        // clip step, hence the floor of 1.
        EXPECT_LE(worst, clipMax * std::max(pitch, 1.0f) + 1e-4f) << "pitch " << pitch;
        EXPECT_EQ(mixer.state(v), VoiceState::Playing);
    }
}

TEST(AudioSynthClips, ClipsAreBuiltOnceAndShared) {
    EXPECT_EQ(SynthClips::hit(), SynthClips::hit());
    const auto handles = SynthClips::all();
    // Must stop the test on a mismatch, since the loop below indexes kClips by the size of
    // handles.
    ASSERT_EQ(handles.size(), std::size(kClips));
    for (std::size_t i = 0; i < handles.size(); ++i) EXPECT_EQ(handles[i], kClips[i].make()) << kClips[i].name;
    const auto made = SynthClips::makeAll();
    EXPECT_EQ(made, handles);
    for (const auto& clip : made) EXPECT_TRUE(clip->isMade()) << clip->name();
}

TEST(AudioSynthClips, AGameComponentCanPlayTheEngineDroneOnTheBike) {
    Engine engine;
    engine.subsystem<AudioSystem>().open(AudioBackendKind::Manual);
    auto* body = GameObject::create("body");
    auto* drone = body->addComponent<AudioSource>();
    drone->setClip(SynthClips::engineLoop());
    drone->setLoop(true);
    drone->setPlayOnAwake(true);
    drone->play();
    for (int f = 0; f < 120; ++f) {
        // Runs from 0.5 on frame 0 to 1.8 on frame 119. The pitch is set before the tick and the
        // sound is pulled by hand afterwards, 735 frames being a sixtieth of a second at 44100 Hz.
        drone->setPitch(0.5f + 1.3f * f / 119);  // throttle opening
        engine.tick(1.0f / 60.0f);
        std::vector<float> out(735);
        Audio::system().mix(out.data(), 735);
        ASSERT_GT(rms(out), 0.02f) << "frame " << f << " of riding is silent";
    }
    EXPECT_TRUE(drone->isPlaying());
}

}  // namespace

namespace {

TEST(AudioSynthClips, AHeadlessRideOfAShippedLevelMakesNoClip) {
    engine::Debug::setEcho(false);
    // Clips made by earlier tests of the same process stay made; the ride must add none.
    std::vector<bool> madeBefore;
    for (const auto& clip : SynthClips::all()) madeBefore.push_back(clip->isMade());
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    Engine engine;
    harness::RideOptions options;
    options.scene.level = "desert/1";
    options.input = records::parseInputScript("throttle 2");
    const harness::RideReport report = harness::runRide(options);
    EXPECT_GT(report.simulated, 1.0f);
    ASSERT_EQ(Audio::system().backend(), AudioBackendKind::Null);
    // Without sound sources in the scene, the check below would pass without proving anything.
    EXPECT_GT(Audio::system().sourceCount(), 0) << "the race scene has its sounds";
    const auto clips = SynthClips::all();
    for (std::size_t i = 0; i < clips.size(); ++i)
        EXPECT_EQ(clips[i]->isMade(), madeBefore[i]) << clips[i]->name() << " was synthesised for a ride nobody hears";
}

}  // namespace
