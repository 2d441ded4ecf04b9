/*
 * Drives the mixer in one of three ways behind a common interface. The SDL version opens a device
 * whose callback pulls mono blocks from the mixer and copies them to each output channel. The null
 * version turns elapsed time into a number of frames to skip, and the manual version leaves the
 * mixer alone. The SDL backend keeps a reference to the mixer, so the mixer must outlive it.
 */
#include "engine/audio/AudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace engine {

using namespace audio_constants;

const char* toString(AudioBackendKind kind) {
    switch (kind) {
        case AudioBackendKind::Sdl: return "SDL";
        case AudioBackendKind::Null: return "null";
        case AudioBackendKind::Manual: return "manual";
    }
    return "?";
}

namespace {

// ---------------------------------------------------------------- SDL

class SdlBackend final : public AudioBackend {
public:
    SdlBackend(AudioMixer& mixer) : mixer_(mixer) {}
    ~SdlBackend() override {
        // Closing comes before the members are destroyed, because the callback uses scratch_ and
        // the mixer through this object.
        if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for a running callback
        if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool open(std::string& error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            error = SDL_GetError();
            return false;
        }
        // Set as soon as the subsystem is up, so the destructor balances SDL_InitSubSystem even
        // when opening the device fails below.
        initialised_ = true;
        SDL_AudioSpec want{};
        want.freq = mixer_.sampleRate();
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = kDeviceBufferFrames;
        want.callback = &SdlBackend::callback;
        want.userdata = this;
        SDL_AudioSpec have{};
        // Rate and sample format are converted by SDL when the device differs; the channel
        // count is ours to follow, since the mono mix is copied to every channel anyway.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
        if (device_ == 0) {
            error = SDL_GetError();
            return false;
        }
        channels_ = std::max<int>(have.channels, 1);
        scratch_.assign(std::max<int>(have.samples, kDeviceBufferFrames), 0.0f);
        const char* driver = SDL_GetCurrentAudioDriver();
        description_ = std::string("SDL ") + (driver ? driver : "?") + ", " + std::to_string(have.freq) +
                       " Hz, " + std::to_string(channels_) + " channel" + (channels_ == 1 ? "" : "s");
        // SDL opens devices paused. Starting it last means the callback first runs with channels_
        // and scratch_ already set.
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    AudioBackendKind kind() const override { return AudioBackendKind::Sdl; }
    std::string description() const override { return description_; }

private:
    // SDL's audio thread.
    static void callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<SdlBackend*>(user);
        float* out = reinterpret_cast<float*>(stream);
        const int channels = self->channels_;
        // A 4096-byte stream with 2 channels holds 4096 / 4 / 2 = 512 frames.
        int frames = bytes / static_cast<int>(sizeof(float)) / channels;
        const int chunk = static_cast<int>(self->scratch_.size());
        // A request larger than scratch_ is served in several mixes, so the buffer is not resized
        // on the audio thread.
        while (frames > 0) {
            const int n = std::min(frames, chunk);
            float* mono = self->scratch_.data();
            self->mixer_.mix(mono, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) *out++ = mono[i];
            frames -= n;
        }
    }

    AudioMixer& mixer_;
    SDL_AudioDeviceID device_ = 0;
    bool initialised_ = false;
    int channels_ = 2;
    std::vector<float> scratch_;
    std::string description_;
};

// ---------------------------------------------------------------- null

class NullBackend final : public AudioBackend {
public:
    AudioBackendKind kind() const override { return AudioBackendKind::Null; }
    std::string description() const override { return "null (silent)"; }
    void frame(AudioMixer& mixer, float realDt) override {
        // The fraction of a frame is carried over so the clock does not drift. At 44100 Hz a step
        // of 1/64 s owes 689.0625 frames: 689 are advanced and 0.0625 waits for the next call.
        // Negative time counts as zero.
        owed_ += std::max(realDt, 0.0f) * mixer.sampleRate();
        int frames = static_cast<int>(std::floor(owed_));
        owed_ -= frames;
        mixer.advance(frames);
    }

private:
    double owed_ = 0;
};

// Inherits the empty frame(), so the passing of game frames does not move the mixer.
class ManualBackend final : public AudioBackend {
public:
    AudioBackendKind kind() const override { return AudioBackendKind::Manual; }
    std::string description() const override { return "manual (mix() pulls samples)"; }
};

}  // namespace

std::unique_ptr<AudioBackend> openSdlBackend(AudioMixer& mixer, std::string& error) {
    auto backend = std::make_unique<SdlBackend>(mixer);
    // On failure the half-opened backend is destroyed here, and its destructor undoes whatever
    // open() had managed to start.
    if (!backend->open(error)) return nullptr;
    return backend;
}

std::unique_ptr<AudioBackend> makeNullBackend() { return std::make_unique<NullBackend>(); }
std::unique_ptr<AudioBackend> makeManualBackend() { return std::make_unique<ManualBackend>(); }

}  // namespace engine
