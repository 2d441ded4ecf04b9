#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), frequency_(std::max(frequency, 1)) {}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<float> samples, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

}  // namespace engine
