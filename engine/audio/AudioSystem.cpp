#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

AudioSystem::AudioSystem() = default;

AudioSystem::~AudioSystem() {
    backend_.reset();  // the device's thread stops before the mixer goes
    for (AudioSource* s : sources_) s->voice_ = -1;
}

AudioBackendKind AudioSystem::open(AudioBackendKind kind) {
    backend_.reset();
    if (kind == AudioBackendKind::Sdl) {
        std::string error;
        backend_ = openSdlBackend(mixer_, error);
        // Only the fallback is logged: a working device is the normal case and says nothing.
        if (!backend_) {
            Debug::log("Audio: no output device (" + (error.empty() ? std::string("unknown reason") : error) +
                       "); running silent");
            backend_ = makeNullBackend();
        }
    } else if (kind == AudioBackendKind::Null) {
        backend_ = makeNullBackend();
    } else {
        backend_ = makeManualBackend();
    }
    return backend_->kind();
}

// The first use opens the device; FLIPSIDE_AUDIO=null keeps a run silent without one
// (headless runs, test binaries started by hand on a machine with speakers).
void AudioSystem::ensureOpen() {
    if (backend_) return;
    const char* choice = std::getenv("FLIPSIDE_AUDIO");
    open(choice && std::string(choice) == "null" ? AudioBackendKind::Null : AudioBackendKind::Sdl);
}

AudioBackendKind AudioSystem::backend() {
    ensureOpen();
    return backend_->kind();
}

std::string AudioSystem::backendDescription() {
    ensureOpen();
    return backend_->description();
}

void AudioSystem::mix(float* out, int frames) { mixer_.mix(out, frames); }

AudioListener* AudioSystem::listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

void AudioSystem::registerSource(AudioSource* source) {
    if (!source || source->voice_ >= 0) return;
    ensureOpen();
    source->voice_ = mixer_.createVoice();
    mixer_.setClip(source->voice_, source->clip_);
    mixer_.setParams(source->voice_, paramsOf(*source));
    sources_.push_back(source);
}

void AudioSystem::unregisterSource(AudioSource* source) {
    if (!source) return;
    auto it = std::find(sources_.begin(), sources_.end(), source);
    if (it == sources_.end()) return;
    sources_.erase(it);
    if (source->voice_ >= 0) mixer_.destroyVoice(source->voice_);  // a sounding one fades out
    source->voice_ = -1;
}

void AudioSystem::registerListener(AudioListener* l) {
    if (l && std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void AudioSystem::unregisterListener(AudioListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

VoiceParams AudioSystem::paramsOf(const AudioSource& s) const {
    VoiceParams p;
    p.pitch = s.pitch_;
    p.loop = s.loop_;
    float attenuation = 1.0f;
    if (s.spatialBlend_ > 0.0f) {
        if (const AudioListener* l = listener(); l && l->transform() && s.transform()) {
            const float d = distance(l->transform()->position(), s.transform()->position());
            attenuation = s.rolloffGain(d);
        }
    }
    const float spatial = 1.0f - s.spatialBlend_ + s.spatialBlend_ * attenuation;
    p.gain = s.mute_ || backgroundMuted_ ? 0.0f : s.volume_ * groupVolume(s.group_) * spatial;
    return p;
}

void AudioSystem::setGroupVolume(AudioGroup group, float volume) {
    groupVolume_[static_cast<int>(group)] = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioSystem::syncSource(const AudioSource& source) {
    if (source.voice_ >= 0) mixer_.setParams(source.voice_, paramsOf(source));
}

void AudioSystem::render() {
    updates_.clear();
    for (const AudioSource* s : sources_) updates_.push_back({s->voice_, paramsOf(*s)});
    if (!updates_.empty()) mixer_.setParams(updates_);
    if (backend_) backend_->frame(mixer_, Time::unscaledDeltaTime());
}

namespace Audio {
AudioSystem& system() { return Engine::current().subsystem<AudioSystem>(); }
}  // namespace Audio

}  // namespace engine
