#pragma once
// Where the mixer's samples go.
//
// - Sdl: an SDL audio device; its callback (on SDL's audio thread) pulls from the mixer.
// - Null: no device. Nothing is heard, and once a frame the mixer is advanced by the
//   frame's real time, so clips end and isPlaying() turns false as if a device were
//   playing them. Used when no device opens (no sound hardware, no audio server).
// - Manual: no device, and the mixer advances only when someone calls mix(): tests pull
//   samples this way, and so could an offline renderer.
#include <memory>
#include <string>

namespace engine {

class AudioMixer;

enum class AudioBackendKind { Sdl, Null, Manual };

const char* toString(AudioBackendKind kind);

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual AudioBackendKind kind() const = 0;
    // A short description for the log ("SDL dummy, 44100 Hz, 2 channels").
    virtual std::string description() const = 0;
    // Called once a frame with the frame's real (unscaled) time in seconds.
    virtual void frame(AudioMixer& mixer, float realDt) {
        (void)mixer;
        (void)realDt;
    }
};

// Opens the default SDL output device for `mixer`, or returns null and sets `error`.
std::unique_ptr<AudioBackend> openSdlBackend(AudioMixer& mixer, std::string& error);
std::unique_ptr<AudioBackend> makeNullBackend();
std::unique_ptr<AudioBackend> makeManualBackend();

}  // namespace engine
