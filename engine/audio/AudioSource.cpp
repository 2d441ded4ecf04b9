/*
 * Forwards a source's playback commands and settings to one mixer voice, whose number is kept in
 * voice_. That number is -1 until OnEnable registers the source, and again after OnDisable, so
 * commands and queries on the voice return early while it is negative. The setters that clean
 * their value store it before they sync, so a setting made while disabled is kept and reaches the
 * mixer at registration.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace engine {

using namespace audio_constants;

namespace {
// The audio system while the engine has one; never creates it (teardown calls in here).
AudioSystem* existingSystem() {
    return Engine::exists() ? Engine::current().findSubsystem<AudioSystem>() : nullptr;
}
// Clamping alone would let a NaN through. An infinity also becomes the fallback, so an infinite
// pitch gives 1, not kMaxPitch.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void AudioSource::sync() {
    if (voice_ < 0) return;
    if (AudioSystem* audio = existingSystem()) audio->syncSource(*this);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    clip_ = std::move(clip);
    if (voice_ < 0) return;
    if (AudioSystem* audio = existingSystem()) audio->syncClip(*this);
}

void AudioSource::play() {
    if (voice_ < 0 || !clip_) return;
    AudioSystem* audio = existingSystem();
    if (!audio) return;
    // The voice starts at its target gain with no ramp, so the target must be brought up to date
    // first; the object may have moved since the last frame.
    audio->syncSource(*this);
    audio->mixer().play(voice_);
}

void AudioSource::pause() {
    if (voice_ < 0) return;
    if (AudioSystem* audio = existingSystem()) audio->mixer().pause(voice_);
}

void AudioSource::unPause() {
    if (voice_ < 0) return;
    if (AudioSystem* audio = existingSystem()) {
        audio->syncSource(*this);
        audio->mixer().resume(voice_);
    }
}

void AudioSource::stop() {
    if (voice_ < 0) return;
    if (AudioSystem* audio = existingSystem()) audio->mixer().stop(voice_);
}

bool AudioSource::isPlaying() const {
    if (voice_ < 0) return false;
    AudioSystem* audio = existingSystem();
    return audio && audio->mixer().state(voice_) == VoiceState::Playing;
}

bool AudioSource::isPaused() const {
    if (voice_ < 0) return false;
    AudioSystem* audio = existingSystem();
    return audio && audio->mixer().state(voice_) == VoiceState::Paused;
}

float AudioSource::time() const {
    if (voice_ < 0 || !clip_) return 0.0f;
    AudioSystem* audio = existingSystem();
    // Clip frames divided by frames per second: 22050 frames into a 44100 Hz clip is 0.5 s.
    return audio ? static_cast<float>(audio->mixer().position(voice_) / clip_->frequency()) : 0.0f;
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::clamp(finiteOr(pitch, 1.0f), kMinPitch, kMaxPitch);
    sync();
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(finiteOr(volume, 1.0f), 0.0f, 1.0f);
    sync();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    sync();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    sync();
}

void AudioSource::setSpatialBlend(float blend) {
    spatialBlend_ = std::clamp(finiteOr(blend, 0.0f), 0.0f, 1.0f);
    sync();
}

void AudioSource::setMinDistance(float metres) {
    minDistance_ = std::max(finiteOr(metres, kDefaultMinDistance), 0.0f);
    sync();
}

void AudioSource::setMaxDistance(float metres) {
    maxDistance_ = std::max(finiteOr(metres, kDefaultMaxDistance), 0.0f);
    sync();
}

float AudioSource::rolloffGain(float distance) const {
    const float d = std::max(finiteOr(distance, 0.0f), 0.0f);
    const float lo = minDistance_;
    // A maximum set below the minimum is raised to it, so the linear case divides only when hi
    // exceeds lo. With 2 and 10 metres, a distance of 6 gives 1 - 4/8 = 0.5 linear or 2/6 = 0.33
    // logarithmic; at 20 they give 0 and 2/10 = 0.2.
    const float hi = std::max(maxDistance_, lo);
    if (d <= lo) return 1.0f;
    switch (rolloff_) {
        case AudioRolloff::Linear:
            if (d >= hi) return 0.0f;
            return 1.0f - (d - lo) / (hi - lo);
        case AudioRolloff::Logarithmic:
            return lo / std::min(d, hi);
    }
    return 1.0f;
}

void AudioSource::OnEnable() {
    Audio::system().registerSource(this);
    if (playOnAwake_) play();
}

void AudioSource::OnDisable() {
    if (AudioSystem* audio = existingSystem()) audio->unregisterSource(this);
    // Needed here too, because the unregister call is skipped when no audio system is left.
    voice_ = -1;
}

void AudioSource::OnDestroy() {
    if (voice_ >= 0) OnDisable();
}

}  // namespace engine
