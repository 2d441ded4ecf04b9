#pragma once
// The Engine's bookkeeping, private to its parts; nothing outside engine/core/Engine*.cpp
// includes this header.
//   Engine.cpp           lifetime, the current engine, the frame loop
//   EngineRegistry.cpp   objects and components: creation, lifecycle calls, destruction
//   EngineScheduler.cpp  timed sequences and delayed calls
//   EngineLoader.cpp     scene loading
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Sequence.h"

namespace engine {

// Work a component started under a name: its timed sequences, its delayed calls. A job stops
// when asked, and for good once its component is destroyed or its object inactive.
template <class Job>
class OwnedJobs {
public:
    struct Entry {
        Component* owner;
        std::weak_ptr<char> alive;  // the owner's life token
        std::string name;
        Job job;
        bool stopped = false;
    };

    // The new job's index. Indices, not references: a running job may add more.
    std::size_t add(Component* owner, const std::string& name, Job job) {
        entries_.push_back({owner, owner->lifeToken().watch(), name, std::move(job)});
        return entries_.size() - 1;
    }
    Entry& operator[](std::size_t i) { return entries_[i]; }

    void stop(const Component* owner, const std::string& name) {
        for (auto& e : entries_)
            if (e.owner == owner && e.name == name) e.stopped = true;
    }
    void stopAll(const Component* owner) {
        for (auto& e : entries_)
            if (e.owner == owner) e.stopped = true;
    }
    // Stopped entries may name freed owners: they are skipped before the owner is read.
    void stopOwnedBy(const GameObject* object) {
        for (auto& e : entries_)
            if (!e.stopped && e.owner->gameObject() == object) e.stopped = true;
    }
    bool running(const Component* owner, const std::string& name) const {
        for (auto& e : entries_)
            if (e.owner == owner && e.name == name && !e.stopped) return true;
        return false;
    }

    // Calls step(index) for each job there when the pass began whose owner can run; jobs
    // added during the pass wait for the next one.
    template <class Step>
    void runPass(Step&& step) {
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (entries_[i].stopped) continue;
            if (!ownerRunnable(entries_[i])) {
                entries_[i].stopped = true;
                continue;
            }
            step(i);
        }
    }

    void dropStopped() { std::erase_if(entries_, [](const Entry& e) { return e.stopped; }); }
    void clear() { entries_.clear(); }

private:
    static bool ownerRunnable(const Entry& e) {
        return !e.alive.expired() && !e.owner->destroyed() && e.owner->gameObject() &&
               e.owner->gameObject()->activeInHierarchy();
    }

    std::vector<Entry> entries_;
};

struct DelayedCall {
    double at;       // game time of the next call
    float interval;  // <= 0: once
    std::function<void()> fn;
};

struct Engine::Internals {
    // ---- registry
    std::vector<std::unique_ptr<GameObject>> objects;
    // Every component in creation order (the order of the frame's calls); null where one was
    // destroyed, until the end of the frame compacts it.
    std::vector<Component*> registry;
    // Enabled components that have not started yet, in creation (registry) order: the frame's
    // Start calls look here instead of through the whole registry.
    std::vector<Component*> waitingForStart;
    std::vector<GameObject*> pendingObjectDestroy;
    std::vector<Component*> pendingComponentDestroy;
    // Destroyed components, freed at the end of the frame so pointers held until then stay valid.
    std::vector<std::unique_ptr<Component>> graveyard;
    struct TimedDestroy {
        Ref<GameObject> object;
        double at;
    };
    std::vector<TimedDestroy> timedDestroy;
    // Objects whose lifecycle calls wait for the end of a batch.
    std::vector<GameObject*> batchDirty;
    int batchDepth = 0;
    bool objectsDirty = false;

    // ---- scheduler
    OwnedJobs<Sequence> sequences;
    OwnedJobs<DelayedCall> delayed;

    // ---- loader
    struct PendingLoad {
        int buildIndex;
        std::shared_ptr<AsyncOperation> op;  // null for a synchronous load
    };
    std::vector<PendingLoad> loads;
    // Unloaded scenes stay allocated: objects and Refs may still point at them.
    std::vector<std::unique_ptr<Scene>> retiredScenes;
};

template <class Fn>
void Engine::forEachLive(Fn&& fn) {
    const std::size_t n = in_->registry.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = in_->registry[i];
        if (!c || !c->enableDelivered_ || !c->started_) continue;
        fn(c);
    }
}

}  // namespace engine
