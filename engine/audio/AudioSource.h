#pragma once
// AudioSource: a component that plays one clip, from the position of its object.
//
// A source takes part in the mix while it is active and enabled. Disabling it (or
// deactivating or destroying its object) stops it; enabling it again starts the clip
// from the beginning only when playOnAwake is set.
//
// playOnAwake is false by default. A source added at run time with addComponent gets
// its OnEnable at once, before the caller could switch automatic play off, so the
// default must be "off"; the caller sets the clip and calls play(). A scene builder
// that wants a source to start by itself (background music, the engine drone) sets
// playOnAwake while building inside a template or LifecycleBatch, before OnEnable runs.
//
// Loudness: volume × its group's volume × (0 when muted) × the distance attenuation, blended by spatialBlend
// (0: none, 1: full). The attenuation is measured from the active AudioListener; with no
// listener there is none.
//   Linear roll-off:      1 within minDistance, falling linearly to 0 at maxDistance.
//   Logarithmic (default): minDistance / distance, no longer falling beyond maxDistance.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioConstants.h"
#include "engine/core/Component.h"

namespace engine {

enum class AudioRolloff { Logarithmic, Linear };
// Which of the player's two volume controls a source follows (AudioSystem::setGroupVolume).
enum class AudioGroup { Effects, Music };

class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the source.
    void setClip(std::shared_ptr<AudioClip> clip);

    // From the start of the clip (a playing source restarts). Nothing happens while the
    // source is disabled or its object inactive, or without a clip.
    void play();
    // Holds the position; unPause() goes on from there. isPlaying() is false while paused.
    void pause();
    void unPause();
    // Stops and rewinds.
    void stop();
    // True from play() until stop(), pause(), disabling, or a one-shot clip running out.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip.
    float time() const;

    // Playback rate: 2 plays an octave up in half the time. Clamped to [0, 3].
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    // [0, 1].
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    AudioGroup group() const { return group_; }
    void setGroup(AudioGroup group) { group_ = group; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    // 0: heard the same everywhere; 1: attenuated by distance to the listener. Default 0.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);
    AudioRolloff rolloff() const { return rolloff_; }
    void setRolloff(AudioRolloff mode) { rolloff_ = mode; }
    float minDistance() const { return minDistance_; }
    void setMinDistance(float metres);
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float metres);

    // Distance attenuation in [0, 1] at `distance` metres, by this source's roll-off.
    float rolloffGain(float distance) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    // Pushes this source's settings to the mixer now (a no-op while not in the mix).
    void sync();

    std::shared_ptr<AudioClip> clip_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    bool playOnAwake_ = false;
    AudioGroup group_ = AudioGroup::Effects;
    float spatialBlend_ = 0.0f;
    AudioRolloff rolloff_ = AudioRolloff::Logarithmic;
    float minDistance_ = audio_constants::kDefaultMinDistance;
    float maxDistance_ = audio_constants::kDefaultMaxDistance;
    int voice_ = -1;  // mixer voice while registered
};

}  // namespace engine
