/*
 * Renders voices and fading tails into one mono stream, or moves them along silently by the same
 * rules. Control calls change a voice's state, and whatever was sounding is copied to a tail that
 * fades out by itself. Rendering then walks voices, then tails, and applies the master gain and
 * soft clip last. One mutex guards all of this, so a control call falls between two rendered
 * blocks and not inside one.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace audio_constants;

namespace {
constexpr float kRampStep = 1.0f / kGainRampFrames;  // full scale per ramp

// Lands exactly on the target once within a step, so gains reach a true 0 that the pause and tail
// checks can test for.
float moveTowards(float current, float target, float step) {
    if (std::fabs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}

// A NaN or infinite value would spread into the position or the output, so pitch falls back to 1
// and gain to 0. Gain has no upper limit here.
VoiceParams sanitized(VoiceParams p) {
    p.pitch = std::isfinite(p.pitch) ? std::clamp(p.pitch, kMinPitch, kMaxPitch) : 1.0f;
    p.gain = std::isfinite(p.gain) ? std::max(p.gain, 0.0f) : 0.0f;
    return p;
}
}  // namespace

AudioMixer::AudioMixer(int sampleRate) : sampleRate_(std::max(sampleRate, 1)) {}

// Call with mutex_ held. Unknown and freed ids give null, which the public methods treat as
// nothing to do.
AudioMixer::Voice* AudioMixer::voice(int id) {
    if (id < 0 || id >= static_cast<int>(voices_.size()) || !voices_[id].allocated) return nullptr;
    return &voices_[id];
}
const AudioMixer::Voice* AudioMixer::voice(int id) const {
    if (id < 0 || id >= static_cast<int>(voices_.size()) || !voices_[id].allocated) return nullptr;
    return &voices_[id];
}

// Clip frames consumed per output frame. A 22050 Hz clip at pitch 2 in a 44100 Hz mixer steps by
// 1.0.
double AudioMixer::stepOf(const Voice& v) const {
    if (!v.clip) return 0;
    return static_cast<double>(v.params.pitch) * v.clip->frequency() / sampleRate_;
}

// Freed ids are handed out again, so a caller must forget an id once it has destroyed it.
int AudioMixer::createVoice() {
    std::lock_guard lock(mutex_);
    int id;
    if (!freeIds_.empty()) {
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<int>(voices_.size());
        voices_.emplace_back();
    }
    voices_[id] = Voice{};
    voices_[id].allocated = true;
    return id;
}

void AudioMixer::destroyVoice(int id) {
    std::lock_guard lock(mutex_);
    Voice* v = voice(id);
    if (!v) return;
    releaseLocked(*v);
    *v = Voice{};
    freeIds_.push_back(id);
}

// Hands a sounding voice's playback over to a fading tail, so the voice itself is free
// to stop, rewind or play again at once.
void AudioMixer::releaseLocked(Voice& v) {
    // A silent voice has nothing to fade and takes no tail. When a tail is taken the state stays
    // as it was, so callers set the state they want after this call.
    if (v.state != VoiceState::Playing || !v.clip || v.gain <= 0.0f) {
        if (v.state == VoiceState::Playing) v.state = VoiceState::Stopped;
        return;
    }
    Tail* slot = &tails_[0];
    for (Tail& t : tails_) {
        if (!t.clip) {
            slot = &t;
            break;
        }
        if (t.gain < slot->gain) slot = &t;
    }
    slot->clip = v.clip;
    slot->position = v.position;
    slot->step = stepOf(v);
    slot->loop = v.params.loop;
    slot->gain = v.gain;
    // Scaled to the gain, so a loud and a quiet tail both take kReleaseFrames to reach zero.
    slot->gainStep = v.gain / kReleaseFrames;
}

void AudioMixer::setClip(int id, std::shared_ptr<const AudioClip> clip) {
    std::lock_guard lock(mutex_);
    Voice* v = voice(id);
    // Setting the clip a voice already has leaves its playback undisturbed.
    if (!v || v->clip == clip) return;
    releaseLocked(*v);
    v->state = VoiceState::Stopped;
    v->position = 0;
    v->clip = std::move(clip);
}

void AudioMixer::setParams(int id, const VoiceParams& params) {
    std::lock_guard lock(mutex_);
    if (Voice* v = voice(id)) v->params = sanitized(params);
}

void AudioMixer::setParams(std::span<const ParamUpdate> updates) {
    // One lock for the whole batch: a rendered block sees all of the updates or none.
    std::lock_guard lock(mutex_);
    for (const ParamUpdate& u : updates)
        if (Voice* v = voice(u.id)) v->params = sanitized(u.params);
}

void AudioMixer::play(int id) {
    std::lock_guard lock(mutex_);
    Voice* v = voice(id);
    if (!v || !v->clip || v->clip->samples() == 0) return;
    releaseLocked(*v);  // a restart fades the old sound out under the new one
    v->state = VoiceState::Playing;
    v->position = 0;
    // Starts at the target gain without a ramp, so the clip's first frames are heard at full
    // level.
    v->gain = v->params.gain;
}

void AudioMixer::stop(int id) {
    std::lock_guard lock(mutex_);
    Voice* v = voice(id);
    if (!v) return;
    releaseLocked(*v);
    v->state = VoiceState::Stopped;
    v->position = 0;
}

void AudioMixer::pause(int id) {
    std::lock_guard lock(mutex_);
    Voice* v = voice(id);
    if (!v || v->state != VoiceState::Playing) return;
    // The tail moves on with its own copy of the position while the voice keeps the place where it
    // paused.
    releaseLocked(*v);
    v->state = VoiceState::Paused;
}

void AudioMixer::resume(int id) {
    std::lock_guard lock(mutex_);
    Voice* v = voice(id);
    if (!v || v->state != VoiceState::Paused) return;
    v->state = VoiceState::Playing;
    v->gain = 0;  // fades back in from where it paused
}

VoiceState AudioMixer::state(int id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = voice(id);
    return v ? v->state : VoiceState::Stopped;
}

double AudioMixer::position(int id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = voice(id);
    return v ? v->position : 0.0;
}

void AudioMixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    masterVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    // While paused the new volume is only remembered; setPaused(false) makes it the target.
    masterTarget_ = paused_ ? 0.0f : masterVolume_;
}

float AudioMixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return masterVolume_;
}

void AudioMixer::setPaused(bool paused) {
    std::lock_guard lock(mutex_);
    paused_ = paused;
    masterTarget_ = paused_ ? 0.0f : masterVolume_;
}

bool AudioMixer::paused() const {
    std::lock_guard lock(mutex_);
    return paused_;
}

// An input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.952, and larger inputs approach 1.
float AudioMixer::softClip(float x) {
    const float a = std::fabs(x);
    if (a <= kSoftClipKnee) return x;
    // tanh above the knee, joined with slope 1 so the bend is inaudible at moderate levels.
    const float room = 1.0f - kSoftClipKnee;
    const float y = kSoftClipKnee + room * std::tanh((a - kSoftClipKnee) / room);
    return x < 0 ? -y : y;
}

// Advances one playback and returns false when a clip that does not loop has ended. Position and
// gain are updated in place for the next block to continue from. With kSound false, s and out are
// not touched and may be null.
template <bool kSound>
bool AudioMixer::renderVoice(const float* s, int n, double& position, double step, bool loop, float& gain,
                             float target, float gainStep, float* out, int frames) {
    if (n == 0) return false;
    const double end = n;
    for (int i = 0; i < frames; ++i) {
        gain = moveTowards(gain, target, gainStep);
        if constexpr (kSound) {
            const int idx = static_cast<int>(position);
            const float frac = static_cast<float>(position - idx);
            const float a = s[idx];
            // Position 2.25 blends 75% of sample 2 with 25% of sample 3. The last sample blends
            // towards the first when looping, else towards silence.
            const float b = idx + 1 < n ? s[idx + 1] : (loop ? s[0] : 0.0f);
            out[i] += (a + (b - a) * frac) * gain;
        }
        position += step;
        if (position >= end) {
            if (!loop) {
                position = 0;
                return false;
            }
            // Keeps the overshoot so the loop stays in time: in a 100-frame clip, 102.5 becomes
            // 2.5. The remainder also copes with a step longer than the clip.
            position = std::fmod(position, end);
        }
    }
    return true;
}

template <bool kSound>
void AudioMixer::renderLocked(float* out, int frames) {
    for (Voice& v : voices_) {
        if (!v.allocated || v.state != VoiceState::Playing || !v.clip) continue;
        const float* samples = nullptr;
        if constexpr (kSound) {
            // Without the hold, data() may make the clip right here, while mutex_ is held. The
            // silent pass skips this block, so it leaves deferred clips unmade.
            const std::vector<float>* made = holdUnmade_ ? v.clip->dataIfMade() : &v.clip->data();
            if (!made) continue;  // held at its place until the clip is made
            samples = made->data();
        }
        const bool more = renderVoice<kSound>(samples, v.clip->samples(), v.position, stepOf(v), v.params.loop, v.gain,
                                              v.params.gain, kRampStep, out, frames);
        if (!more) v.state = VoiceState::Stopped;
    }
    for (Tail& t : tails_) {
        if (!t.clip) continue;
        const float* samples = nullptr;
        if constexpr (kSound) {
            const std::vector<float>* made = holdUnmade_ ? t.clip->dataIfMade() : &t.clip->data();
            if (!made) {  // never sounded, so nothing to fade
                t = Tail{};
                continue;
            }
            samples = made->data();
        }
        // Frames until the fade reaches zero: a gain of 0.5 falling by 0.5 / 256 has 256 left.
        // Rendering stops there even if the block is longer.
        const int left = static_cast<int>(std::ceil(t.gain / t.gainStep));
        const int n = std::min(frames, std::max(left, 0));
        const bool more =
            renderVoice<kSound>(samples, t.clip->samples(), t.position, t.step, t.loop, t.gain, 0.0f, t.gainStep, out, n);
        // Clearing the tail drops its share of the clip and frees the slot.
        if (!more || t.gain <= 0.0f) t = Tail{};
    }
}

void AudioMixer::mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + frames, 0.0f);
    std::lock_guard lock(mutex_);
    // After pausing, blocks are still rendered until the master gain has ramped to zero; from then
    // on positions stand still.
    if (paused_ && masterGain_ <= 0.0f) return;  // silent and frozen
    renderLocked<true>(out, frames);
    for (int i = 0; i < frames; ++i) {
        masterGain_ = moveTowards(masterGain_, masterTarget_, kRampStep);
        // Clipping comes after the master gain, so turning the volume down also reduces
        // saturation.
        out[i] = softClip(out[i] * masterGain_);
    }
}

void AudioMixer::advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    if (paused_ && masterGain_ <= 0.0f) return;
    renderLocked<false>(nullptr, frames);
    // Covers the whole block in one move: 64 frames shift the master gain by up to 64 / 256 =
    // 0.25, as far as mix() would.
    const float ramp = kRampStep * static_cast<float>(frames);
    masterGain_ = moveTowards(masterGain_, masterTarget_, ramp);
}

void AudioMixer::holdUnmadeClips(bool hold) {
    std::lock_guard lock(mutex_);
    holdUnmade_ = hold;
}

}  // namespace engine
