/*
 * Follows AudioSource from the game's side: a test adds a source to the fixture's engine, changes
 * it, pulls an exact number of frames with mix() and checks state, position and samples. Since
 * time passes only through mix(), ends and positions can be checked to the frame. Most clips hold
 * a constant 0.5, so the output shows the gain directly; ramp clips show which clip frame was
 * read. Gains ramp and stops fade, so tests mix past kGainRampFrames or kReleaseFrames before
 * expecting a settled level or silence.
 */
#include "tests/audio/AudioTestSupport.h"

using namespace audio_test;
using namespace engine::audio_constants;

namespace {

class AudioSourceTest : public AudioFixture {};

TEST_F(AudioSourceTest, PlayPauseUnPauseAndStopFollowTheStateMachine) {
    AudioSource* s = addSource(constantClip(10000));
    EXPECT_FALSE(s->isPlaying()) << "a source added at run time waits to be played";
    EXPECT_FALSE(s->playOnAwake()) << "automatic play is off by default";

    // Pausing must not leave a mark on a stopped source, or a later unPause() could start it.
    s->pause();
    EXPECT_FALSE(s->isPaused()) << "pausing a stopped source does nothing";

    s->play();
    EXPECT_TRUE(s->isPlaying());
    mix(1000);
    EXPECT_NEAR(s->time(), 1000.0f / kMixRate, 1e-6f);

    s->pause();
    EXPECT_FALSE(s->isPlaying()) << "a paused source does not count as playing";
    EXPECT_TRUE(s->isPaused());
    mix(2000);
    EXPECT_NEAR(s->time(), 1000.0f / kMixRate, 1e-6f) << "a paused source holds its place";

    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    mix(500);
    EXPECT_NEAR(s->time(), 1500.0f / kMixRate, 1e-6f) << "unPause goes on from where it paused";

    // The source is still playing here, at frame 1500; play() restarts it instead of being
    // ignored.
    s->play();
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f) << "play restarts from the beginning";
    mix(300);

    s->stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_EQ(s->time(), 0.0f) << "stop rewinds";
    // stop() also forgets a pause, so there is nothing left to resume.
    s->unPause();
    EXPECT_FALSE(s->isPlaying()) << "unPause after stop does not start the clip";
}

TEST_F(AudioSourceTest, ALoopingClipKeepsSounding) {
    AudioSource* s = addSource(constantClip(1000));
    s->setLoop(true);
    s->play();
    // 777 does not divide 1000, so the loop point falls at a different place inside the blocks
    // each time. A gap at the wrap would pull a block's minimum below 0.5.
    for (int block = 0; block < 20; ++block) {
        const std::vector<float> out = mix(777);
        EXPECT_NEAR(*std::min_element(out.begin(), out.end()), 0.5f, 1e-6f) << "block " << block << " has a gap";
    }
    EXPECT_TRUE(s->isPlaying()) << "20 times the clip's length later the loop still plays";
}

TEST_F(AudioSourceTest, AOneShotEndsAfterItsLengthOfMixedFrames) {
    AudioSource* s = addSource(constantClip(1000));
    s->play();
    // Stops one frame short, so the next single frame shows both that the last sample is heard and
    // that the voice ends right after it.
    const std::vector<float> first = mix(999);
    EXPECT_NEAR(first.back(), 0.5f, 1e-6f);
    EXPECT_TRUE(s->isPlaying()) << "one frame of the clip is left";
    const std::vector<float> last = mix(1);
    EXPECT_NEAR(last[0], 0.5f, 1e-6f) << "the clip's last frame is heard";
    EXPECT_FALSE(s->isPlaying()) << "after its 1000 frames the one-shot is over";
    EXPECT_EQ(peak(mix(256)), 0.0f) << "nothing after the end";
}

TEST_F(AudioSourceTest, PitchTwoPlaysAClipInHalfTheFrames) {
    AudioSource* s = addSource(rampClip(1000));
    s->setPitch(2.0f);
    s->play();
    const std::vector<float> out = mix(499);
    EXPECT_TRUE(s->isPlaying());
    // The ramp's sample k is 0.5 * k / 1000, and at pitch 2 mixed frame i reads sample 2i. Frame
    // 100, for example, reads sample 200 and gives 0.1.
    for (int i = 0; i < 499; ++i) ASSERT_NEAR(out[i], 0.5f * 2 * i / 1000, 1e-6f) << "frame " << i << " skips every other sample";
    mix(1);
    EXPECT_FALSE(s->isPlaying()) << "1000 clip frames at pitch 2 last 500 mixed frames";
}

TEST_F(AudioSourceTest, FractionalPitchInterpolatesBetweenSamples) {
    AudioSource* s = addSource(rampClip(1000));
    s->setPitch(0.5f);
    s->play();
    const std::vector<float> out = mix(9);
    // Odd frames fall between two samples: frame 3 reads position 1.5, halfway between samples 1
    // and 2, and gives 0.00075.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(out[i], 0.5f * 0.5f * i / 1000, 1e-6f) << "frame " << i;
}

TEST_F(AudioSourceTest, PitchChangesWhilePlayingTakeEffectAtOnce) {
    AudioSource* s = addSource(constantClip(1000));
    s->setLoop(true);
    s->play();
    mix(100);
    s->setPitch(1.5f);  // the bike engine does this every frame
    mix(100);
    // 100 frames at pitch 1 plus 100 at pitch 1.5 make 250 clip frames. time() counts position in
    // the clip, not time spent playing.
    EXPECT_NEAR(s->time() * kMixRate, 250.0f, 1e-3f);
    s->setPitch(99.0f);
    EXPECT_EQ(s->pitch(), kMaxPitch) << "pitch is clamped";
}

TEST_F(AudioSourceTest, ADisabledSourceIsSilentAndStops) {
    AudioSource* s = addSource(constantClip(100000));
    s->setLoop(true);
    s->play();
    EXPECT_GT(peak(mix(512)), 0.4f);

    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying()) << "disabling stops the source";
    // The voice has stopped, but its tail still sounds for kReleaseFrames, so silence may be
    // expected only after this block.
    const std::vector<float> release = mix(kReleaseFrames);
    EXPECT_LT(std::fabs(release.back()), 0.01f) << "the stop fades out within a few milliseconds";
    EXPECT_EQ(peak(mix(2048)), 0.0f) << "then silence";

    s->play();
    EXPECT_FALSE(s->isPlaying()) << "a disabled source cannot be played";
    EXPECT_EQ(peak(mix(1024)), 0.0f);

    s->setEnabled(true);
    // The play() call refused while disabled is not remembered, so enabling has nothing to catch
    // up on.
    EXPECT_FALSE(s->isPlaying()) << "enabling again does not start it without playOnAwake";
    s->play();
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheSourceEachTimeItIsEnabled) {
    AudioSource* s = addSource(constantClip(100000));
    s->setLoop(true);
    s->setPlayOnAwake(true);  // the menu music: switched off and on by disabling it
    s->setEnabled(false);
    s->setEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    // Deactivating the object has the same effect as disabling the component, and reactivating it
    // starts the source again through playOnAwake.
    s->gameObject()->setActive(false);
    EXPECT_FALSE(s->isPlaying()) << "an inactive object's source is out of the mix";
    s->gameObject()->setActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, VolumeAndMuteScaleTheOutput) {
    AudioSource* s = addSource(constantClip(100000));
    s->setLoop(true);
    s->setVolume(0.5f);
    s->play();
    EXPECT_NEAR(mix(16)[15], 0.25f, 1e-6f) << "volume 0.5 halves the clip";
    s->setMute(true);
    // Muting goes through the same gain ramp as a volume change, so the last sample is checked
    // rather than the first.
    EXPECT_EQ(mix(kGainRampFrames + 16).back(), 0.0f) << "muted";
    EXPECT_TRUE(s->isPlaying()) << "a muted source goes on playing";
    s->setMute(false);
    EXPECT_NEAR(mix(kGainRampFrames + 16).back(), 0.25f, 1e-6f);
}

TEST_F(AudioSourceTest, VolumeChangesRampInsteadOfJumping) {
    AudioSource* s = addSource(constantClip(100000));
    s->setLoop(true);
    s->play();
    // Lets the voice sound at full level first, so the change below has to be ramped from 0.5.
    mix(64);
    s->setVolume(0.0f);
    const std::vector<float> out = mix(kGainRampFrames);
    // Going from 0.5 to 0 evenly over kGainRampFrames allows steps of 0.5 / kGainRampFrames; a
    // sudden cut would show one step of 0.5.
    for (int i = 1; i < kGainRampFrames; ++i)
        ASSERT_LE(std::fabs(out[i] - out[i - 1]), 0.5f / kGainRampFrames + 1e-6f) << "a click at frame " << i;
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheSource) {
    AudioSource* s = addSource(constantClip(1000));
    s->play();
    s->setClip(constantClip(2000));
    EXPECT_FALSE(s->isPlaying());
    s->play();
    // 1500 frames would run past the old 1000-frame clip, so still playing proves that the new
    // clip is in use.
    mix(1500);
    EXPECT_TRUE(s->isPlaying()) << "the new, longer clip plays";
}

TEST_F(AudioSourceTest, SourcesMixTogetherAndLoudSumsAreSoftClipped) {
    // Four times 0.5 is 2.0, well above the level where the mixer starts to bend the signal, so
    // the result lies between 0.9 and 1.0.
    for (int i = 0; i < 4; ++i) {
        AudioSource* s = addSource(constantClip(1000, 0.5f));
        s->play();
    }
    const std::vector<float> out = mix(16);
    EXPECT_GT(out[0], 0.9f) << "four sources add up";
    EXPECT_LE(out[0], 1.0f) << "the sum of 2.0 is bent below full scale";
}

TEST_F(AudioSourceTest, GlobalPauseSilencesAndHoldsEverySource) {
    AudioSource* s = addSource(constantClip(100000));
    s->setLoop(true);
    s->play();
    mix(100);
    audio.setPaused(true);
    mix(kGainRampFrames + 8);  // fades out
    // Read after the fade: the position may still move while the sound dies away, but must stand
    // still from here on.
    const float held = s->time();
    EXPECT_EQ(peak(mix(4096)), 0.0f) << "paused audio is silent";
    EXPECT_EQ(s->time(), held) << "and nothing advances";
    EXPECT_TRUE(s->isPlaying()) << "sources keep their state under the global pause";
    audio.setPaused(false);
    EXPECT_NEAR(mix(kGainRampFrames + 16).back(), 0.5f, 1e-6f) << "unpausing brings it back";
}

TEST_F(AudioSourceTest, MasterVolumeScalesTheMix) {
    AudioSource* s = addSource(constantClip(100000));
    s->setLoop(true);
    s->play();
    audio.setVolume(0.5f);
    EXPECT_NEAR(mix(kGainRampFrames + 16).back(), 0.25f, 1e-6f);
}

TEST_F(AudioSourceTest, DestroyingASourceTakesItOutOfTheMix) {
    AudioSource* s = addSource(constantClip(100000));
    s->setLoop(true);
    s->play();
    EXPECT_EQ(audio.sourceCount(), 1);
    destroy(s->gameObject());
    // The count is read after a full frame, by which time the destroyed object and its source are
    // gone.
    frame();
    EXPECT_EQ(audio.sourceCount(), 0);
    // Takes up the fading tail the removed source may leave, so the next block must be silent.
    mix(kReleaseFrames);
    EXPECT_EQ(peak(mix(1024)), 0.0f);
}

}  // namespace

// The game pause and the global pause are two separate holds, and sound returns only when neither
// is set. Setting and clearing the global one during a game pause must therefore not let anything
// through.
TEST_F(AudioSourceTest, TheGamePauseHoldsTheSoundApartFromTheGlobalPause) {
    AudioSource* s = addSource(constantClip(100000));
    s->setLoop(true);
    s->play();
    mix(100);
    Engine::current().pauseGame();
    mix(kGainRampFrames + 8);
    const float held = s->time();
    EXPECT_EQ(peak(mix(4096)), 0.0f) << "the game's sound stops while something covers it";
    EXPECT_EQ(s->time(), held);
    audio.setPaused(true);
    audio.setPaused(false);  // e.g. the window regained focus while the advert still shows
    // If both pauses shared one flag, clearing the global one above would have let the loop sound
    // here.
    EXPECT_EQ(peak(mix(4096)), 0.0f) << "the game pause still holds it";
    Engine::current().resumeGame();
    EXPECT_NEAR(mix(kGainRampFrames + 16).back(), 0.5f, 1e-6f) << "and the sound goes on where it was";
}

namespace {

class AudioGroupTest : public audio_test::AudioFixture {};

TEST_F(AudioGroupTest, EachGroupFollowsItsOwnVolumeAndTheBackgroundMuteSilencesBoth) {
    AudioSource* music = addSource(constantClip(100000));
    music->setGroup(AudioGroup::Music);
    // This source is given no group, so the test also relies on Effects being the default.
    AudioSource* effect = addSource(constantClip(100000));
    for (AudioSource* s : {music, effect}) {
        s->setLoop(true);
        // At 0.4 the two sources add up to 2 * 0.5 * 0.4 = 0.4, which stays in the range the soft
        // clipper leaves alone, so the sums are exact.
        s->setVolume(0.4f);
    }
    auto& audio = engine.subsystem<AudioSystem>();
    // Each source gives 0.2 times its group's volume: music at 0.5 with effects at 1 is 0.1 + 0.2
    // = 0.3, and 0 with 0.25 is 0.05. The row after the muted one shows that the sound comes back
    // when the background mute is lifted.
    const struct {
        float musicVolume, effectsVolume;
        bool background;
        float heard;  // both sources' 0.5 samples at volume 0.4, scaled by their groups
    } cases[] = {
        {1, 1, false, 0.4f},       {0.5f, 1, false, 0.3f}, {0, 0.25f, false, 0.05f},
        {1, 1, true, 0.0f},        {0.5f, 0.5f, false, 0.2f},
    };
    music->play();
    effect->play();
    // The same two voices play through all rows, so each row also checks the change from the one
    // before; mixing past the ramp keeps the old level out of the result.
    for (const auto& c : cases) {
        audio.setGroupVolume(AudioGroup::Music, c.musicVolume);
        audio.setGroupVolume(AudioGroup::Effects, c.effectsVolume);
        audio.setBackgroundMuted(c.background);
        frame();
        EXPECT_NEAR(mix(kGainRampFrames + 16).back(), c.heard, 1e-5f)
            << "music " << c.musicVolume << ", effects " << c.effectsVolume << (c.background ? ", in the background" : "");
        EXPECT_TRUE(music->isPlaying() && effect->isPlaying()) << "quiet sources go on playing";
    }
}

}  // namespace
