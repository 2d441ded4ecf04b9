#pragma once
// AudioClip: a named, immutable block of mono float PCM samples in [-1, 1].
// Clips are shared (std::shared_ptr) between the sources that play them and the mixer,
// which may read them on the audio thread; nothing changes a clip's samples once made.
//
// A clip may be made later than it is created: createDeferred takes its length and a
// function that makes the samples. Its name, rate and length are known at once; the
// samples are made the first time someone asks for data() (or ahead of time by a worker,
// see ClipMaker), exactly once, whichever thread asks first. A game that never sounds a
// clip (the silent backend, a headless ride) never pays for making it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioConstants.h"

namespace engine {

class AudioClip {
public:
    using Maker = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> samples, int frequency = audio_constants::kMixRate);
    // A clip of `frames` frames whose samples `make` returns when first needed. The made
    // samples are cut or padded with silence to `frames`, so the length never changes.
    AudioClip(std::string name, int frames, Maker make, int frequency = audio_constants::kMixRate);

    static std::shared_ptr<AudioClip> create(std::string name, std::vector<float> samples,
                                             int frequency = audio_constants::kMixRate);
    static std::shared_ptr<AudioClip> createDeferred(std::string name, int frames, Maker make,
                                                     int frequency = audio_constants::kMixRate);

    const std::string& name() const { return name_; }
    // Sample rate, frames per second.
    int frequency() const { return frequency_; }
    // Length in frames (one mono sample per frame), known before the samples are made.
    int samples() const { return frames_; }
    // Length in seconds.
    float length() const { return static_cast<float>(frames_) / frequency_; }

    // The samples; makes them now when they are not made yet (waiting for another thread
    // that is making them already).
    const std::vector<float>& data() const;
    // The samples when made, else null; never waits (the audio thread's way in).
    const std::vector<float>* dataIfMade() const {
        return made_.load(std::memory_order_acquire) ? &data_ : nullptr;
    }
    bool isMade() const { return made_.load(std::memory_order_acquire); }
    // How many frames the maker gave before they were cut or padded to samples(); -1 until
    // made. A clip's maker and its declared length should agree.
    int madeFrames() const { return isMade() ? madeFrames_ : -1; }

private:
    std::string name_;
    int frames_;
    int frequency_;
    mutable std::vector<float> data_;
    mutable int madeFrames_;
    mutable Maker make_;
    mutable std::once_flag making_;
    mutable std::atomic<bool> made_{false};
};

}  // namespace engine
