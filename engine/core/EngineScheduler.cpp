// The engine's scheduler: timed sequences and delayed (or repeating) calls, both run in game
// time and owned by a component, so they stop with its object.
#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/EngineInternals.h"

namespace engine {

void Engine::stopOwnedBy(GameObject* o) {
    in_->sequences.stopOwnedBy(o);
    in_->delayed.stopOwnedBy(o);
}

// ---------------------------------------------------------------- sequences

void Engine::startSequence(Component* owner, const std::string& name, Sequence seq) {
    if (!seq.valid()) return;
    if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Debug::logWarning("sequence '" + name + "' not started: its object is inactive");
        return;
    }
    // Runs up to the first wait right away.
    auto& sequences = in_->sequences;
    const std::size_t i = sequences.add(owner, name, std::move(seq));
    sequences[i].job.resume();
    if (sequences[i].job.done()) sequences[i].stopped = true;
}

void Engine::stopSequence(const Component* owner, const std::string& name) { in_->sequences.stop(owner, name); }
void Engine::stopSequences(const Component* owner) { in_->sequences.stopAll(owner); }
bool Engine::isSequenceRunning(const Component* owner, const std::string& name) const {
    return in_->sequences.running(owner, name);
}

void Engine::runSequences() {
    // New sequences started during this pass ran their first part at once and wait for the next frame.
    auto& sequences = in_->sequences;
    sequences.runPass([&](std::size_t i) {
        if (!runsNow(sequences[i].owner)) return;  // holds its place through a game pause
        if (!sequences[i].job.ready(clock_.time, clock_.frameCount)) return;
        sequences[i].job.resume();
        if (sequences[i].job.done()) sequences[i].stopped = true;
    });
}

// ---------------------------------------------------------------- delayed calls

void Engine::addDelayedCall(Component* owner, const std::string& name, float delay, float interval,
                            std::function<void()> fn) {
    if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) return;
    in_->delayed.add(owner, name, {clock_.time + std::max(0.0f, delay), interval, std::move(fn)});
}

void Engine::cancelDelayedCall(const Component* owner, const std::string& name) { in_->delayed.stop(owner, name); }
void Engine::cancelDelayedCalls(const Component* owner) { in_->delayed.stopAll(owner); }
bool Engine::hasDelayedCall(const Component* owner, const std::string& name) const {
    return in_->delayed.running(owner, name);
}

void Engine::runDelayedCalls() {
    auto& delayed = in_->delayed;
    delayed.runPass([&](std::size_t i) {
        DelayedCall& call = delayed[i].job;
        if (!runsNow(delayed[i].owner) || clock_.time < call.at) return;
        auto fn = call.fn;  // the call may add delayed calls
        if (call.interval > 0) {
            call.at += call.interval;
        } else {
            delayed[i].stopped = true;
        }
        fn();
    });
}

}  // namespace engine
