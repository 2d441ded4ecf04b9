/*
 * Holds samples given up front or made on first use. Both constructors fix the length at once, and
 * data() fills in deferred samples under a once-flag, then publishes them through an atomic flag.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)),
      frames_(static_cast<int>(samples.size())),
      frequency_(std::max(frequency, 1)),
      data_(std::move(samples)),
      madeFrames_(frames_),
      made_(true) {}

AudioClip::AudioClip(std::string name, int frames, Maker make, int frequency)
    : name_(std::move(name)),
      frames_(std::max(frames, 0)),
      frequency_(std::max(frequency, 1)),
      madeFrames_(-1),
      make_(std::move(make)) {}

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<float> samples, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), frequency);
}

std::shared_ptr<AudioClip> AudioClip::createDeferred(std::string name, int frames, Maker make, int frequency) {
    return std::make_shared<AudioClip>(std::move(name), frames, std::move(make), frequency);
}

const std::vector<float>& AudioClip::data() const {
    if (made_.load(std::memory_order_acquire)) return data_;
    // Concurrent callers wait here until the first has finished. If the maker throws, the flag
    // stays unset and a later call tries again.
    std::call_once(making_, [this] {
        std::vector<float> samples = make_ ? make_() : std::vector<float>{};
        madeFrames_ = static_cast<int>(samples.size());
        samples.resize(static_cast<std::size_t>(frames_), 0.0f);
        data_ = std::move(samples);
        make_ = nullptr;
        // Stored last with release order: a reader that sees true also sees the finished data_ and
        // madeFrames_.
        made_.store(true, std::memory_order_release);
    });
    return data_;
}

}  // namespace engine
