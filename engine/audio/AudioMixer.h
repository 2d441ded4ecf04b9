#pragma once
// AudioMixer: the voices that sound, and the routine that turns them into samples.
//
// Threading: the main thread owns the voices' parameters (play, stop, pitch, gain); the
// audio device's thread calls mix(). Both sides go through one mutex. The main thread
// holds it only to copy a few values (a frame's parameter updates are applied under a
// single lock), and mix() holds it for one device buffer, a fraction of a millisecond,
// so neither side waits long. A voice's clip is a shared_ptr to an immutable AudioClip,
// so samples are read without copying.
//
// mix() writes mono frames. Per voice: linear-interpolation resampling by the playback
// rate (pitch × clip rate / mixer rate), looping or ending, a gain ramped over
// kGainRampFrames. Then the master volume (ramped, 0 while paused) and a soft clip.
#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioConstants.h"

namespace engine {

enum class VoiceState { Stopped, Playing, Paused };

// What the main thread sets on a voice every frame.
struct VoiceParams {
    float pitch = 1.0f;  // playback rate, clamped to [kMinPitch, kMaxPitch]
    float gain = 1.0f;   // volume × mute × distance attenuation
    bool loop = false;
};

class AudioMixer {
public:
    explicit AudioMixer(int sampleRate = audio_constants::kMixRate);

    int sampleRate() const { return sampleRate_; }

    // ---- main thread ----
    // A new, stopped voice; its id stays valid until destroyVoice.
    int createVoice();
    // Frees a voice; if it was sounding it fades out over kReleaseFrames.
    void destroyVoice(int id);
    void setClip(int id, std::shared_ptr<const AudioClip> clip);
    void setParams(int id, const VoiceParams& params);
    struct ParamUpdate {
        int id;
        VoiceParams params;
    };
    // Many voices' parameters under one lock (the per-frame update).
    void setParams(std::span<const ParamUpdate> updates);
    // From the start of the clip, gain at once at its target (no fade-in: a hit keeps its attack).
    void play(int id);
    // These fade out over kReleaseFrames. stop rewinds; pause keeps the position for resume.
    void stop(int id);
    void pause(int id);
    void resume(int id);
    VoiceState state(int id) const;
    // Playback position in clip frames.
    double position(int id) const;

    void setMasterVolume(float volume);
    float masterVolume() const;
    // Paused: the output fades to silence and voices stop advancing until unpaused.
    void setPaused(bool paused);
    bool paused() const;

    // ---- any thread (the device callback, or tests and offline rendering) ----
    // Writes `frames` mono samples to `out` (overwrites) and advances the voices.
    void mix(float* out, int frames);
    // Advances the voices by `frames` as mix() would, without making a sound: clips end and
    // fades run out on time, and no clip's samples are made or read (the silent output).
    void advance(int frames);
    // True while a device pulls mix(): a voice whose clip is not made yet then stays silent
    // at its place until a worker has made it, instead of making it on the device's thread.
    // False (the default): mix() makes such a clip when it first sounds.
    void holdUnmadeClips(bool hold);

    // The mixer's curve for a summed sample: linear up to the knee, then bending towards ±1.
    static float softClip(float x);

private:
    struct Voice {
        bool allocated = false;
        VoiceState state = VoiceState::Stopped;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;
        VoiceParams params;
        float gain = 0;  // current, ramping towards params.gain
    };
    struct Tail {
        std::shared_ptr<const AudioClip> clip;  // null when the slot is free
        double position = 0;
        double step = 0;
        bool loop = false;
        float gain = 0;
        float gainStep = 0;
    };

    Voice* voice(int id);
    const Voice* voice(int id) const;
    void releaseLocked(Voice& v);
    double stepOf(const Voice& v) const;
    // Adds one voice of `n` samples `s` into out (without kSound: only moves it on); returns
    // false when a one-shot ran off its end.
    template <bool kSound>
    static bool renderVoice(const float* s, int n, double& position, double step, bool loop, float& gain,
                            float target, float gainStep, float* out, int frames);
    template <bool kSound>
    void renderLocked(float* out, int frames);

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::vector<int> freeIds_;
    std::array<Tail, audio_constants::kMaxReleaseTails> tails_{};
    float masterTarget_ = 1.0f;
    float masterVolume_ = 1.0f;
    float masterGain_ = 1.0f;  // current, ramping
    bool paused_ = false;
    bool holdUnmade_ = false;
};

}  // namespace engine
