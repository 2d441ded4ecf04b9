/*
 * Checks how distance lowers a source's level, first as plain numbers from rolloffGain() and then
 * as samples heard by a listener. The fixture part puts a listener at the origin and a looping
 * source on the x axis, with linear roll-off from 2 to 12 metres. Gain changes on a sounding voice
 * are ramped, so tests that change something during play read the last sample after
 * kGainRampFrames. The test clips hold a constant 0.5, so a heard sample divided by 0.5 is the
 * gain.
 */
#include "tests/audio/AudioTestSupport.h"

using namespace audio_test;
using namespace engine::audio_constants;

namespace {

class AudioRolloffTest : public AudioFixture {
protected:
    // A looping source at `distance` metres along x from a listener at the origin.
    AudioSource* spatialSource(float distance) {
        // Without a listener nothing would be attenuated, so the source alone would not be enough
        // for these tests.
        auto* ears = GameObject::create("Main Camera")->addComponent<AudioListener>();
        ears->transform()->setPosition({0, 0, 0});
        AudioSource* s = addSource(constantClip(100000));
        s->transform()->setPosition({distance, 0, 0});
        s->setLoop(true);
        // At blend 1 the roll-off applies in full; at 0 the distance would have no effect.
        s->setSpatialBlend(1.0f);
        s->setRolloff(AudioRolloff::Linear);
        s->setMinDistance(2.0f);
        s->setMaxDistance(12.0f);
        return s;
    }
};

TEST(AudioRolloff, LinearRolloffFallsFromMinToMaxDistance) {
    Engine engine;
    engine.subsystem<AudioSystem>().open(AudioBackendKind::Manual);
    auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
    s->setRolloff(AudioRolloff::Linear);
    s->setMinDistance(2.0f);
    s->setMaxDistance(12.0f);
    struct Case {
        const char* where;
        float distance;
        float gain;
    } cases[] = {
        {"at the source", 0.0f, 1.0f},   {"inside min", 1.5f, 1.0f},     {"at min", 2.0f, 1.0f},
        {"a quarter of the way", 4.5f, 0.75f}, {"halfway", 7.0f, 0.5f}, {"at max", 12.0f, 0.0f},
        {"beyond max", 40.0f, 0.0f},
    };
    // Between the limits the gain is 1 - (distance - min) / (max - min): at 4.5 m that is 1 - 2.5
    // / 10 = 0.75. Nearer than min it stays 1, and beyond max it stays 0.
    for (const Case& c : cases) EXPECT_NEAR(s->rolloffGain(c.distance), c.gain, 1e-6f) << c.where;
}

TEST(AudioRolloff, LogarithmicRolloffIsTheDefaultAndStopsFallingAtMax) {
    Engine engine;
    engine.subsystem<AudioSystem>().open(AudioBackendKind::Manual);
    auto* s = GameObject::create("Speaker")->addComponent<AudioSource>();
    EXPECT_EQ(s->rolloff(), AudioRolloff::Logarithmic);
    s->setMinDistance(2.0f);
    s->setMaxDistance(20.0f);
    // The level is min / distance, held at 1 inside min: 2 / 4 = 0.5 at 4 m. Beyond max the
    // distance counts as max, so 100 m gives 2 / 20 = 0.1 and, unlike linear roll-off, never
    // silence.
    EXPECT_NEAR(s->rolloffGain(1.0f), 1.0f, 1e-6f);
    EXPECT_NEAR(s->rolloffGain(4.0f), 0.5f, 1e-6f) << "twice min distance, half the level";
    EXPECT_NEAR(s->rolloffGain(100.0f), 0.1f, 1e-6f) << "held at the level of max distance";
}

TEST_F(AudioRolloffTest, TheListenerHearsASourceHalfwayAtHalfVolume) {
    AudioSource* s = spatialSource(7.0f);
    s->play();
    EXPECT_NEAR(mix(16)[15], 0.25f, 1e-6f) << "0.5 clip × 0.5 roll-off";
}

TEST_F(AudioRolloffTest, ASourceMovingBeyondMaxDistanceFadesOut) {
    AudioSource* s = spatialSource(1.0f);
    s->play();
    EXPECT_NEAR(mix(16)[15], 0.5f, 1e-6f) << "inside min distance: full volume";
    s->transform()->setPosition({30, 0, 0});
    frame();  // the frame's render pushes the new distance
    // The gain ramps down to 0, so only the end of the block is silent, not its start.
    EXPECT_EQ(mix(kGainRampFrames + 16).back(), 0.0f) << "beyond max distance: silent";
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioRolloffTest, SpatialBlendMixesAttenuatedAndPlainLevels) {
    AudioSource* s = spatialSource(7.0f);
    s->setSpatialBlend(0.5f);
    s->play();
    // Half the level ignores distance and half is attenuated: 0.5 * (0.5 + 0.5 * 0.5) = 0.375.
    EXPECT_NEAR(mix(16)[15], 0.5f * (0.5f + 0.5f * 0.5f), 1e-6f);
    s->setSpatialBlend(0.0f);
    EXPECT_NEAR(mix(kGainRampFrames + 16).back(), 0.5f, 1e-6f) << "blend 0: distance does not matter";
}

TEST_F(AudioRolloffTest, WithoutAListenerNothingIsAttenuated) {
    AudioSource* s = addSource(constantClip(100000));
    // 100 m is far beyond the 10 m maximum, so with a listener at the origin this source would be
    // silent.
    s->transform()->setPosition({100, 0, 0});
    s->setSpatialBlend(1.0f);
    s->setRolloff(AudioRolloff::Linear);
    s->setMaxDistance(10.0f);
    s->setLoop(true);
    s->play();
    EXPECT_EQ(audio.listener(), nullptr);
    EXPECT_NEAR(mix(16)[15], 0.5f, 1e-6f);
}

}  // namespace
