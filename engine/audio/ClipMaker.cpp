/*
 * Makes queued clips one at a time on a single worker thread, with mutex_ guarding the queue and
 * both flags, and changed_ waking the worker as well as callers of finish().
 */
#include "engine/audio/ClipMaker.h"

namespace engine {

ClipMaker::~ClipMaker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void ClipMaker::make(std::shared_ptr<const AudioClip> clip) {
    if (!clip || clip->isMade()) return;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(std::move(clip));
        if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void ClipMaker::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (queue_.empty() && !busy_) || stopping_; });
}

void ClipMaker::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return !queue_.empty() || stopping_; });
        if (stopping_) return;
        std::shared_ptr<const AudioClip> clip = std::move(queue_.front());
        queue_.pop_front();
        // Set before the lock is released, so finish() does not take an empty queue for finished
        // work while the last clip is still being made.
        busy_ = true;
        lock.unlock();
        clip->data();  // a clip queued twice is made once; the second call returns at once
        clip.reset();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

}  // namespace engine
