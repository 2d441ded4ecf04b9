#pragma once
// AudioClip: a named, immutable block of mono float PCM samples in [-1, 1].
// Clips are shared (std::shared_ptr) between the sources that play them and the mixer,
// which may read them on the audio thread; nothing changes a clip after it is made.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioConstants.h"

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int frequency = audio_constants::kMixRate);

    static std::shared_ptr<AudioClip> create(std::string name, std::vector<float> samples,
                                             int frequency = audio_constants::kMixRate);

    const std::string& name() const { return name_; }
    // Sample rate, frames per second.
    int frequency() const { return frequency_; }
    // Length in frames (one mono sample per frame).
    int samples() const { return static_cast<int>(data_.size()); }
    // Length in seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(data_.size()) / frequency_ : 0.0f; }
    const std::vector<float>& data() const { return data_; }

private:
    std::string name_;
    std::vector<float> data_;
    int frequency_;
};

}  // namespace engine
