#pragma once
// AudioSystem: the audio server. It owns the mixer and the output backend, keeps the
// sources and listeners that are enabled, and once a frame (the render hook) pushes each
// source's loudness (volume, mute, distance to the listener) and pitch to the mixer.
//
// The backend opens on first use: the SDL device when one opens, otherwise the null
// backend with one log line; the game runs the same either way, only silent. The
// environment variable FLIPSIDE_AUDIO=null picks the null backend without trying a
// device. Tests open the Manual backend and pull samples with mix(). See AudioBackend.h.
//
// The game opens the device off its main thread instead (deferOpening, then
// openInBackground): sources wait silently at their place until it is open. Clips made on
// demand (AudioClip::createDeferred) are made by a worker once a device plays: the
// clips of the sources, then those named by makeAheadWhenAudible. The silent backend never
// makes them.
//
//   auto& audio = Engine::current().subsystem<AudioSystem>();   // or Audio::system()
//   audio.setPaused(true);   // everything fades out and holds its place
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipMaker.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem : public Subsystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // Closes the current backend (if any) and opens `kind`. Sdl falls back to Null when no
    // device opens. Returns what is running now. Sources keep playing across the switch.
    AudioBackendKind open(AudioBackendKind kind);
    // What is running; waits for a device still being opened.
    AudioBackendKind backend();
    std::string backendDescription();

    // First use opens nothing until openInBackground(): for a game that starts other SDL
    // subsystems on its main thread first (SDL's start-up is not safe on two threads).
    void deferOpening();
    // Opens the SDL device on a worker thread (FLIPSIDE_AUDIO=null: the null backend at
    // once). Until it is open, sources hold still; the result is taken on a later frame.
    void openInBackground();
    // True while a device is opening in the background.
    bool opening() const { return opening_.valid() || deferred_; }
    // Clips to make on the worker as soon as a device plays (at once if one plays now),
    // after the clips of the sources; never with the null backend.
    void makeAheadWhenAudible(std::vector<std::shared_ptr<const AudioClip>> clips);
    // Waits until the clips handed to the worker so far are made (tests, benchmarks).
    void finishMakingClips() { clipMaker_.finish(); }

    // Pulls mono samples from the mixer. Meant for the Manual backend; with a device open
    // the device is pulling too and the two would share the stream.
    void mix(float* out, int frames);
    int sampleRate() const { return mixer_.sampleRate(); }

    // Master volume [0, 1].
    void setVolume(float volume) { mixer_.setMasterVolume(volume); }
    float volume() const { return mixer_.masterVolume(); }
    // The volume of one group of sources [0, 1] (the player's music and effects controls);
    // it applies from the next frame.
    void setGroupVolume(AudioGroup group, float volume);
    float groupVolume(AudioGroup group) const { return groupVolume_[static_cast<int>(group)]; }
    // Silences every source while the game is in the background (the player's choice); it
    // applies from the next frame and leaves the global pause alone.
    void setBackgroundMuted(bool muted) { backgroundMuted_ = muted; }
    bool backgroundMuted() const { return backgroundMuted_; }
    // Global pause: all sound fades out within a few milliseconds and every source keeps
    // its place (isPlaying stays true) until unpaused. For app focus and the menu.
    // The game pause (Engine::pauseGame) holds the sound the same way, on its own: the mix
    // resumes when neither holds it.
    void setPaused(bool paused) {
        paused_ = paused;
        mixer_.setPaused(paused_ || gamePaused_);
    }
    bool paused() const { return mixer_.paused(); }
    void gamePauseChanged(bool paused) override {
        gamePaused_ = paused;
        mixer_.setPaused(paused_ || gamePaused_);
    }

    // The listener distances are measured from: the first enabled one, or null.
    AudioListener* listener() const;
    // Sources in the mix now (enabled, on active objects).
    int sourceCount() const { return static_cast<int>(sources_.size()); }

    // Engine hook, once a frame after LateUpdate.
    void render() override;

    // ---- for AudioSource and AudioListener ----
    void registerSource(AudioSource* source);
    void unregisterSource(AudioSource* source);
    void registerListener(AudioListener* listener);
    void unregisterListener(AudioListener* listener);
    void syncSource(const AudioSource& source);
    void syncClip(const AudioSource& source);
    AudioMixer& mixer() { return mixer_; }

private:
    struct Opened {
        std::unique_ptr<AudioBackend> backend;
        std::string error;
    };
    void ensureOpen();
    void finishOpening();
    void takeOpened(Opened opened);
    bool audible() const { return backend_ && backend_->kind() == AudioBackendKind::Sdl; }
    void makeClipsAhead();
    VoiceParams paramsOf(const AudioSource& source) const;

    AudioMixer mixer_;
    ClipMaker clipMaker_;
    std::vector<std::shared_ptr<const AudioClip>> makeAhead_;
    bool deferred_ = false;
    std::future<Opened> opening_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::vector<AudioMixer::ParamUpdate> updates_;  // reused every frame
    float groupVolume_[2] = {1.0f, 1.0f};
    bool backgroundMuted_ = false;
    bool paused_ = false;      // setPaused
    bool gamePaused_ = false;  // the game pause
};

namespace Audio {
// The current engine's audio system (created on first use).
AudioSystem& system();
}  // namespace Audio

}  // namespace engine
