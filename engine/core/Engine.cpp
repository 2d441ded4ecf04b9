#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine()
    : active_(std::make_unique<Scene>("Untitled", -1)),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
    // A scratch engine inside a running one keeps that one's class-wide state.
    if (!current_) ClassState::resetAll();
    previous_ = current_;
    current_ = this;
}

Engine::~Engine() {
    // Tear down objects while this engine is still current, so OnDestroy can reach it.
    current_ = this;
    announceSceneUnloading();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->destroyed_ && !o->transform_->parent_) roots.push_back(o.get());
    for (GameObject* r : roots) destroyNow(r);
    sequences_.clear();
    delayed_.clear();
    objects_.clear();
    subsystems_.clear();
    current_ = previous_;
}

Engine& Engine::current() {
    assert(current_ && "no Engine is running");
    return *current_;
}

bool Engine::exists() { return current_ != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* Engine::createObject(const std::string& name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* o = owned.get();
    auto transform = std::make_unique<Transform>();
    transform->owner_ = o;
    transform->awoken_ = true;
    o->transform_ = transform.get();
    o->components_.push_back(std::move(transform));
    o->scene_ = active_.get();
    objects_.push_back(std::move(owned));
    if (parent) {
        o->transform_->parent_ = parent;
        parent->children_.push_back(o->transform_);
        o->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    }
    return o;
}

void Engine::attach(GameObject* owner, std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->owner_ = owner;
    owner->components_.push_back(std::move(component));
    c->registered_ = true;
    c->registryIndex_ = registry_.size();
    registry_.push_back(c);
    if (batchDepth_ > 0) {
        batchDirty_.push_back(owner);
        return;
    }
    syncComponent(c);
}

void Engine::syncComponent(Component* c) {
    if (c->destroyed_ || !c->owner_) return;
    GameObject* o = c->owner_;
    if (o->activeInHierarchy_ && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (c->destroyed_ || !o->activeInHierarchy_) return;
    }
    const bool shouldRun = c->enabled_ && o->activeInHierarchy_ && c->awoken_;
    if (shouldRun && !c->enableDelivered_) {
        c->enableDelivered_ = true;
        c->OnEnable();
    } else if (!shouldRun && c->enableDelivered_) {
        c->enableDelivered_ = false;
        c->OnDisable();
    }
}

void Engine::collectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* child : o->transform_->children_) collectSubtree(child->gameObject(), out);
}

void Engine::syncSubtree(GameObject* root) {
    if (batchDepth_ > 0) {
        batchDirty_.push_back(root);
        return;
    }
    std::vector<GameObject*> objs;
    collectSubtree(root, objs);
    for (GameObject* o : objs) {
        if (o->destroyed_) continue;
        // Copy: callbacks may add components.
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps)
            if (c != o->transform_) syncComponent(c);
        if (!o->activeInHierarchy_) stopOwnedBy(o);
    }
}

void Engine::endBatch() {
    if (--batchDepth_ > 0) return;
    auto dirty = std::move(batchDirty_);
    batchDirty_.clear();
    std::vector<GameObject*> seen;
    for (GameObject* o : dirty) {
        if (std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
        seen.push_back(o);
        syncSubtree(o);
    }
}

void Engine::stopOwnedBy(GameObject* o) {
    for (auto& s : sequences_)
        if (!s.stopped && s.owner->owner_ == o) s.stopped = true;
    for (auto& d : delayed_)
        if (!d.cancelled && d.owner->owner_ == o) d.cancelled = true;
}

std::vector<GameObject*> Engine::allObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (const auto& o : objects_)
        if (o && !o->destroyed_ && !o->pendingDestroy_ && (includeInactive || o->activeInHierarchy_))
            out.push_back(o.get());
    return out;
}

void Engine::moveToPersistent(GameObject* o) {
    GameObject* root = o->transform_->root()->gameObject();
    root->scene_ = persistent_.get();
}

// ---------------------------------------------------------------- destruction

void Engine::markDestroy(GameObject* o) {
    if (!o || o->destroyed_ || o->pendingDestroy_) return;
    o->pendingDestroy_ = true;
    pendingObjectDestroy_.push_back(o);
}

void Engine::markDestroy(Component* c) {
    if (!c || c->destroyed_) return;
    if (std::find(pendingComponentDestroy_.begin(), pendingComponentDestroy_.end(), c) ==
        pendingComponentDestroy_.end())
        pendingComponentDestroy_.push_back(c);
}

void Engine::scheduleDestroy(GameObject* o, float delay) {
    if (delay <= 0) return markDestroy(o);
    timedDestroy_.push_back({Ref<GameObject>(o), clock_.time + delay});
}

void Engine::destroyNow(Component* c) {
    if (!c || c->destroyed_) return;
    GameObject* o = c->owner_;
    if (c == o->transform_) return destroyNow(o);
    c->destroyed_ = true;
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    stopSequences(c);
    cancelDelayedCalls(c);
    c->token_.expire();
    if (c->registered_) registry_[c->registryIndex_] = nullptr;
    auto& comps = o->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        // Freed at the end of the frame, so pointers held until then stay valid.
        graveyard_.push_back(std::move(*it));
        comps.erase(it);
    }
}

void Engine::destroyNow(GameObject* o) {
    if (!o || o->destroyed_) return;
    std::vector<GameObject*> objs;
    collectSubtree(o, objs);
    for (GameObject* x : objs) x->destroyed_ = true;
    // Callbacks first, while the whole subtree still exists.
    for (GameObject* x : objs) {
        std::vector<Component*> comps;
        for (auto& c : x->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c == x->transform_ || c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                c->OnDisable();
            }
        }
        for (Component* c : comps)
            if (c != x->transform_ && c->awoken_) c->OnDestroy();
    }
    for (GameObject* x : objs) {
        for (auto& c : x->components_) {
            stopSequences(c.get());
            cancelDelayedCalls(c.get());
            c->destroyed_ = true;
            c->token_.expire();
            if (c->registered_) registry_[c->registryIndex_] = nullptr;
        }
        x->token_.expire();
    }
    o->transform_->detachFromParent();
    objectsDirty_ = true;
}

void Engine::flushDestroyed() {
    for (auto it = timedDestroy_.begin(); it != timedDestroy_.end();) {
        if (!it->object) {
            it = timedDestroy_.erase(it);
        } else if (clock_.time >= it->at) {
            markDestroy(it->object.get());
            it = timedDestroy_.erase(it);
        } else {
            ++it;
        }
    }
    while (!pendingComponentDestroy_.empty() || !pendingObjectDestroy_.empty()) {
        auto comps = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (Component* c : comps) destroyNow(c);  // no-op for those gone with their object
        auto objs = std::move(pendingObjectDestroy_);
        pendingObjectDestroy_.clear();
        for (GameObject* o : objs) destroyNow(o);
    }
    if (objectsDirty_) {
        objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyed_; }),
                       objects_.end());
        objectsDirty_ = false;
    }
    graveyard_.clear();
    sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](auto& s) { return s.stopped; }),
                     sequences_.end());
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](auto& d) { return d.cancelled; }),
                   delayed_.end());
    // Compact the registry, keeping creation order.
    std::size_t w = 0;
    for (std::size_t r = 0; r < registry_.size(); ++r) {
        if (!registry_[r]) continue;
        registry_[r]->registryIndex_ = w;
        registry_[w++] = registry_[r];
    }
    registry_.resize(w);
}

// ---------------------------------------------------------------- sequences and delayed calls

bool Engine::ownerRunnable(const Component* c, const std::weak_ptr<char>& alive) {
    return !alive.expired() && !c->destroyed_ && c->owner_ && c->owner_->activeInHierarchy_;
}

void Engine::startSequence(Component* owner, const std::string& name, Sequence seq) {
    if (!seq.valid()) return;
    if (!owner->owner_ || !owner->owner_->activeInHierarchy_) {
        Debug::logWarning("sequence '" + name + "' not started: its object is inactive");
        return;
    }
    sequences_.push_back({owner, owner->token_.watch(), name, std::move(seq)});
    // Run up to the first wait right away. Index, not reference: the body may start more.
    const std::size_t index = sequences_.size() - 1;
    sequences_[index].sequence.resume();
    if (sequences_[index].sequence.done()) sequences_[index].stopped = true;
}

void Engine::stopSequence(const Component* owner, const std::string& name) {
    for (auto& s : sequences_)
        if (s.owner == owner && s.name == name) s.stopped = true;
}

void Engine::stopSequences(const Component* owner) {
    for (auto& s : sequences_)
        if (s.owner == owner) s.stopped = true;
}

bool Engine::isSequenceRunning(const Component* owner, const std::string& name) const {
    for (auto& s : sequences_)
        if (s.owner == owner && s.name == name && !s.stopped) return true;
    return false;
}

void Engine::runSequences() {
    // New sequences started during this pass run their first part at once and wait for the next frame.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (sequences_[i].stopped) continue;
        if (!ownerRunnable(sequences_[i].owner, sequences_[i].alive)) {
            sequences_[i].stopped = true;
            continue;
        }
        if (!sequences_[i].sequence.ready(clock_.time, clock_.frameCount)) continue;
        sequences_[i].sequence.resume();
        if (sequences_[i].sequence.done()) sequences_[i].stopped = true;
    }
}

void Engine::addDelayedCall(Component* owner, const std::string& name, float delay, float interval,
                            std::function<void()> fn) {
    if (!owner->owner_ || !owner->owner_->activeInHierarchy_) return;
    delayed_.push_back({owner, owner->token_.watch(), name, clock_.time + std::max(0.0f, delay), interval,
                        std::move(fn)});
}

void Engine::cancelDelayedCall(const Component* owner, const std::string& name) {
    for (auto& d : delayed_)
        if (d.owner == owner && d.name == name) d.cancelled = true;
}

void Engine::cancelDelayedCalls(const Component* owner) {
    for (auto& d : delayed_)
        if (d.owner == owner) d.cancelled = true;
}

bool Engine::hasDelayedCall(const Component* owner, const std::string& name) const {
    for (auto& d : delayed_)
        if (d.owner == owner && d.name == name && !d.cancelled) return true;
    return false;
}

void Engine::runDelayedCalls() {
    const std::size_t n = delayed_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (delayed_[i].cancelled) continue;
        if (!ownerRunnable(delayed_[i].owner, delayed_[i].alive)) {
            delayed_[i].cancelled = true;
            continue;
        }
        if (clock_.time < delayed_[i].at) continue;
        auto fn = delayed_[i].fn;  // the call may add delayed calls
        if (delayed_[i].interval > 0) {
            delayed_[i].at += delayed_[i].interval;
        } else {
            delayed_[i].cancelled = true;
        }
        fn();
    }
}

// ---------------------------------------------------------------- frame loop

template <class Fn>
void Engine::forEachLive(Fn&& fn) {
    const std::size_t n = registry_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = registry_[i];
        if (!c || !c->enableDelivered_ || !c->started_) continue;
        fn(c);
    }
}

void Engine::runStarts() {
    for (std::size_t i = 0; i < registry_.size(); ++i) {
        Component* c = registry_[i];
        if (!c || c->started_ || !c->enableDelivered_) continue;
        // An object destroyed before its first frame (a duplicate that removes itself in Awake)
        // never starts.
        if (c->destroyed_ || (c->owner_ && c->owner_->pendingDestroy_)) continue;
        c->started_ = true;
        c->Start();
    }
}

void Engine::tick(float realDt) {
    // This engine is current for the frame, also when a scene builder throws out of it.
    struct CurrentScope {
        Engine* saved;
        explicit CurrentScope(Engine* e) : saved(current_) { current_ = e; }
        ~CurrentScope() { current_ = saved; }
    } scope(this);
    const float dt = std::clamp(realDt, 0.0f, 1.0f / 3.0f);
    clock_.frameCount++;
    clock_.unscaledDeltaTime = dt;
    clock_.deltaTime = dt * clock_.timeScale;
    clock_.time += clock_.deltaTime;
    clock_.realtime += dt;

    runStarts();

    clock_.fixedAccumulator += clock_.deltaTime;
    const double step = clock_.fixedDeltaTime;
    while (step > 0 && clock_.fixedAccumulator + 1e-9 >= step) {
        clock_.fixedAccumulator -= step;
        clock_.fixedTime += step;
        clock_.inFixedStep = true;
        for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->beginFixedStep(static_cast<float>(step));
        forEachLive([](Component* c) { c->FixedUpdate(); });
        for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->fixedStep(static_cast<float>(step));
        clock_.inFixedStep = false;
    }

    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->pollInput();
    runStarts();
    forEachLive([](Component* c) { c->Update(); });
    runDelayedCalls();
    runSequences();
    forEachLive([](Component* c) { c->LateUpdate(); });
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->render();
    flushDestroyed();
    processLoads();
}

void Engine::runFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) tick(dt);
}

void Engine::runSeconds(float seconds, float dt) {
    const int frames = static_cast<int>(seconds / dt + 0.5f);
    runFrames(frames, dt);
}

// ---------------------------------------------------------------- scene loading

void Engine::requestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Debug::logError("scene load ignored: build index " + std::to_string(buildIndex) + " is not in the build (" +
                        std::to_string(build_.size()) + " scenes)");
        return;
    }
    if (op) op->buildIndex_ = buildIndex;
    loads_.push_back({buildIndex, std::move(op)});
}

void Engine::processLoads() {
    // Async loads take a few frames to reach 0.9, then wait for activation.
    constexpr int kLoadFrames = 6;
    auto loads = std::move(loads_);
    loads_.clear();
    std::vector<PendingLoad> keep;
    for (auto& l : loads) {
        if (!l.op) {
            loadNow(l.buildIndex);
            continue;
        }
        if (l.op->framesLoaded_ < kLoadFrames) {
            l.op->framesLoaded_++;
            l.op->progress_ = 0.9f * static_cast<float>(l.op->framesLoaded_) / kLoadFrames;
            keep.push_back(l);
            continue;
        }
        if (!l.op->allowSceneActivation) {
            keep.push_back(l);
            continue;
        }
        loadNow(l.buildIndex);
        l.op->progress_ = 1.0f;
        l.op->done_ = true;
    }
    for (auto& k : keep) loads_.push_back(k);
}

void Engine::announceSceneUnloading() {
    forEachLive([this](Component* c) {
        if (c->gameObject()->scene() == active_.get()) c->OnSceneUnloading();
    });
}

void Engine::loadNow(int buildIndex) {
    announceSceneUnloading();
    std::vector<GameObject*> roots;
    for (auto& o : objects_)
        if (o && !o->destroyed_ && !o->transform_->parent_ && o->scene_ == active_.get()) roots.push_back(o.get());
    for (GameObject* r : roots) destroyNow(r);
    flushDestroyed();
    active_->loaded_ = false;
    retiredScenes_.push_back(std::move(active_));
    active_ = std::make_unique<Scene>(build_[buildIndex].name, buildIndex);
    for (std::size_t i = 0; i < subsystems_.size(); ++i) subsystems_[i]->sceneUnloaded();
    beginBatch();
    try {
        build_[buildIndex].builder();
    } catch (...) {
        endBatch();  // what was built so far still starts; the error goes to the caller
        throw;
    }
    endBatch();
}

}  // namespace engine
