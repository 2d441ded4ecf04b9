/*
 * Drives AudioMixer directly, with no engine or device: a voice is created, given a clip and
 * parameters, played, and then moved on only by mix(). The tests read the mixed samples to check
 * loudness limiting, click-free stops and retriggers, reuse of voice ids and resampling. Constants
 * such as the release length come from the engine, so the expectations follow them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"

using namespace engine;
using namespace engine::audio_constants;

namespace {

std::shared_ptr<const AudioClip> sine(int frames, double hz, float amp) {
    std::vector<float> s(frames);
    for (int i = 0; i < frames; ++i) s[i] = amp * static_cast<float>(std::sin(6.283185307 * hz * i / kMixRate));
    return AudioClip::create("sine", std::move(s));
}

TEST(AudioMixer, SoftClipIsLinearBelowTheKneeAndStaysWithinFullScale) {
    struct Case {
        float in, low, high;
    } cases[] = {{0.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 0.5f}, {-0.8f, -0.8f, -0.8f},
                 {1.0f, 0.9f, 1.0f}, {3.0f, 0.99f, 1.0f}, {-50.0f, -1.0f, -0.99f}};
    // Inputs up to 0.8 in size come back unchanged. Above the knee only a band is checked, so the
    // curve's exact shape may change as long as it keeps rising and stays within full scale.
    for (const Case& c : cases) {
        const float y = AudioMixer::softClip(c.in);
        EXPECT_GE(y, c.low) << c.in;
        EXPECT_LE(y, c.high) << c.in;
    }
    EXPECT_LT(AudioMixer::softClip(0.9f), AudioMixer::softClip(1.0f)) << "the curve keeps rising";
}

TEST(AudioMixer, StoppingFadesOutInsteadOfCutting) {
    AudioMixer mixer;
    const int v = mixer.createVoice();
    mixer.setClip(v, sine(44100, 440, 0.7f));
    mixer.setParams(v, {1.0f, 1.0f, true});
    mixer.play(v);
    std::vector<float> out(kReleaseFrames + 64);
    // Moves into the wave first, so the stop lands while the voice is sounding.
    mixer.mix(out.data(), 100);
    mixer.stop(v);
    EXPECT_EQ(mixer.state(v), VoiceState::Stopped);
    mixer.mix(out.data(), static_cast<int>(out.size()));
    // Neighbouring samples of the sine differ by at most amplitude times 2π times hz over the
    // rate, about 0.044 here. The check adds the fade's own step of 0.7 / kReleaseFrames; anything
    // larger would be a jump.
    const float maxStep = 0.7f * 6.2832f * 440 / kMixRate;  // the sine's own steepest step
    for (size_t i = 1; i < out.size(); ++i)
        ASSERT_LE(std::fabs(out[i] - out[i - 1]), maxStep + 0.7f / kReleaseFrames + 1e-5f) << "a click at frame " << i;
    EXPECT_EQ(out.back(), 0.0f) << "silent after the release";
}

TEST(AudioMixer, AStopAndImmediateReplayOverlapTheFadeWithTheNewStart) {
    AudioMixer mixer;
    const int v = mixer.createVoice();
    mixer.setClip(v, AudioClip::create("dc", std::vector<float>(10000, 0.25f)));
    mixer.setParams(v, {1.0f, 1.0f, false});
    mixer.play(v);
    std::vector<float> out(64);
    mixer.mix(out.data(), 64);
    mixer.play(v);  // a retrigger
    mixer.mix(out.data(), 1);
    // 0.25 from the new start plus nearly 0.25 from the old sound gives about 0.5. The tolerance
    // leaves room for the tail, which has already begun to fall.
    EXPECT_NEAR(out[0], 0.5f, 2e-3f) << "new start plus the old sound's fading tail";
    EXPECT_NEAR(mixer.position(v), 1.0, 1e-9);
}

TEST(AudioMixer, VoicesAreReusedAfterDestroy) {
    AudioMixer mixer;
    const int a = mixer.createVoice();
    mixer.destroyVoice(a);
    const int b = mixer.createVoice();
    EXPECT_EQ(a, b);
    EXPECT_EQ(mixer.state(b), VoiceState::Stopped) << "a reused voice starts clean";
    EXPECT_EQ(mixer.state(12345), VoiceState::Stopped) << "unknown ids are harmless";
    mixer.play(12345);
}

TEST(AudioMixer, ClipsAtAnotherRateAreResampledToTheMixRate) {
    AudioMixer mixer;
    const int v = mixer.createVoice();
    mixer.setClip(v, AudioClip::create("half-rate", std::vector<float>(100, 0.3f), kMixRate / 2));
    mixer.setParams(v, {1.0f, 1.0f, false});
    mixer.play(v);
    // The clip has half the mix rate, so each mixed frame moves 0.5 clip frames. After 199 frames
    // the position is 99.5, still inside the 100; one more reaches the end.
    std::vector<float> out(199);
    mixer.mix(out.data(), 199);
    EXPECT_EQ(mixer.state(v), VoiceState::Playing) << "100 frames at 22.05 kHz last 200 mixed frames";
    mixer.mix(out.data(), 1);
    EXPECT_EQ(mixer.state(v), VoiceState::Stopped);
}

}  // namespace
