#pragma once
// ClipMaker: one worker thread that makes deferred clips (AudioClip::createDeferred) ahead of
// their first sound, in the order they were asked for, so no clip is made on the main
// thread or on the device's thread while the game runs. The audio system uses it once a
// device is open; a silent game never starts it.
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipMaker {
public:
    ClipMaker() = default;
    // Finishes the clip in hand and drops the rest of the queue.
    ~ClipMaker();
    ClipMaker(const ClipMaker&) = delete;
    ClipMaker& operator=(const ClipMaker&) = delete;

    // Queues `clip` unless it is made already; starts the worker on first use.
    void make(std::shared_ptr<const AudioClip> clip);
    // Waits until every clip queued so far is made.
    void finish();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::shared_ptr<const AudioClip>> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
