/*
 * Ties each registered source to a mixer voice and chooses the backend that drives the mixer. The
 * backend is opened directly through open(), or on a worker thread whose result waits in opening_
 * until render() or finishOpening() collects it; backend_ stays null meanwhile, yet sources can
 * already register and get voices. Each render() recomputes the parameters of the registered
 * sources, hands them over in one batch, then lets the backend run its frame. Clips go to the clip
 * maker only while the SDL backend is running.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <chrono>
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
    // The background task uses mixer_, so it has to end before the members are destroyed.
    if (opening_.valid()) opening_.get();  // a device opened meanwhile closes with it
    backend_.reset();                      // the device's thread stops before the mixer goes
    // Sources may outlive the system; with -1 their later calls return early instead of using a
    // voice that is gone.
    for (AudioSource* s : sources_) s->voice_ = -1;
}

namespace {
bool nullChosen() {
    const char* choice = std::getenv("FLIPSIDE_AUDIO");
    return choice && std::string(choice) == "null";
}
}  // namespace

AudioBackendKind AudioSystem::open(AudioBackendKind kind) {
    // Waits for a background opening and drops its result, so two devices are not open at once.
    if (opening_.valid()) opening_.get();
    deferred_ = false;
    // Only the backend is replaced; mixer_ and its voices stay, which is why sources play on
    // across a switch.
    backend_.reset();
    if (kind == AudioBackendKind::Sdl) {
        mixer_.holdUnmadeClips(true);  // before the device's first pull
        Opened opened;
        opened.backend = openSdlBackend(mixer_, opened.error);
        takeOpened(std::move(opened));
    } else {
        mixer_.holdUnmadeClips(false);
        backend_ = kind == AudioBackendKind::Null ? makeNullBackend() : makeManualBackend();
    }
    return backend_->kind();
}

// Both ways of opening the SDL device end here. A null backend means that it failed, and the null
// backend takes its place, so backend_ is set on return.
void AudioSystem::takeOpened(Opened opened) {
    backend_ = std::move(opened.backend);
    if (backend_) {
        makeClipsAhead();
        return;
    }
    // Only the fallback is logged: a working device is the normal case and says nothing.
    Debug::log("Audio: no output device (" + (opened.error.empty() ? std::string("unknown reason") : opened.error) +
               "); running silent");
    // Without a device the worker is given no clips, so voices must no longer wait for it.
    mixer_.holdUnmadeClips(false);
    backend_ = makeNullBackend();
}

void AudioSystem::deferOpening() {
    if (!backend_ && !opening_.valid()) deferred_ = true;
}

void AudioSystem::openInBackground() {
    deferred_ = false;
    if (backend_ || opening_.valid()) return;
    if (nullChosen()) {
        open(AudioBackendKind::Null);
        return;
    }
    // Set before the task starts, because the device may pull samples before the main thread has
    // collected the result.
    mixer_.holdUnmadeClips(true);
    // Finding no device can take a tenth of a second (each driver is tried in turn).
    opening_ = std::async(std::launch::async, [this] {
        Opened opened;
        opened.backend = openSdlBackend(mixer_, opened.error);
        return opened;
    });
}

// The first use opens the device; FLIPSIDE_AUDIO=null keeps a run silent without one
// (headless runs, test binaries started by hand on a machine with speakers).
void AudioSystem::ensureOpen() {
    if (backend_ || opening_.valid() || deferred_) return;
    open(nullChosen() ? AudioBackendKind::Null : AudioBackendKind::Sdl);
}

// Brings any opening state to a running backend, so callers can use backend_ without a check. A
// deferred opening is started first, one in progress is waited for, and ensureOpen() covers the
// case where neither was asked for.
void AudioSystem::finishOpening() {
    if (deferred_) openInBackground();
    if (opening_.valid()) takeOpened(opening_.get());
    ensureOpen();
}

AudioBackendKind AudioSystem::backend() {
    finishOpening();
    return backend_->kind();
}

std::string AudioSystem::backendDescription() {
    finishOpening();
    return backend_->description();
}

void AudioSystem::makeAheadWhenAudible(std::vector<std::shared_ptr<const AudioClip>> clips) {
    // Kept in the list even when no device plays yet; takeOpened() hands them on once one opens.
    makeAhead_.insert(makeAhead_.end(), clips.begin(), clips.end());
    if (audible()) makeClipsAhead();
}

void AudioSystem::makeClipsAhead() {
    if (!audible()) return;
    // The worker takes clips in order, so those of registered sources go in before the ones that
    // are only expected.
    for (const AudioSource* s : sources_) clipMaker_.make(s->clip_);
    for (auto& clip : makeAhead_) clipMaker_.make(std::move(clip));
    makeAhead_.clear();
}

void AudioSystem::mix(float* out, int frames) { mixer_.mix(out, frames); }

AudioListener* AudioSystem::listener() const { return listeners_.empty() ? nullptr : listeners_.front(); }

void AudioSystem::registerSource(AudioSource* source) {
    // A voice number of 0 or more marks a source already registered; a second call would otherwise
    // leak its first voice.
    if (!source || source->voice_ >= 0) return;
    ensureOpen();
    source->voice_ = mixer_.createVoice();
    mixer_.setClip(source->voice_, source->clip_);
    mixer_.setParams(source->voice_, paramsOf(*source));
    sources_.push_back(source);
    // While the device is still opening this is skipped, and makeClipsAhead() picks the clip up
    // from sources_ later.
    if (audible()) clipMaker_.make(source->clip_);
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
    // Order matters: the front entry is the active listener, and the next one takes over when it
    // is removed.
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
    // Blends between no attenuation and the full one. Blend 0.5 with attenuation 0.2 gives 0.5 +
    // 0.1 = 0.6; volume 0.8 and group volume 0.5 then make a gain of 0.24.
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

void AudioSystem::syncClip(const AudioSource& source) {
    if (source.voice_ < 0) return;
    mixer_.setClip(source.voice_, source.clip_);
    if (audible()) clipMaker_.make(source.clip_);
}

void AudioSystem::render() {
    // A zero wait only asks whether the worker is done, so a slow device opening does not hold up
    // the frame.
    if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        takeOpened(opening_.get());
    updates_.clear();
    for (const AudioSource* s : sources_) updates_.push_back({s->voice_, paramsOf(*s)});
    if (!updates_.empty()) mixer_.setParams(updates_);
    if (backend_) backend_->frame(mixer_, Time::unscaledDeltaTime());
}

namespace Audio {
AudioSystem& system() { return Engine::current().subsystem<AudioSystem>(); }
}  // namespace Audio

}  // namespace engine
