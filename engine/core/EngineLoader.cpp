// Scene loading: requests by build index, asynchronous loads with their progress, and the
// swap of the active scene at the end of a frame.
#include "engine/core/Debug.h"
#include "engine/core/EngineInternals.h"
#include "engine/core/Transform.h"

namespace engine {

void Engine::requestLoad(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        Debug::logError("scene load ignored: build index " + std::to_string(buildIndex) + " is not in the build (" +
                        std::to_string(build_.size()) + " scenes)");
        return;
    }
    if (op) op->buildIndex_ = buildIndex;
    in_->loads.push_back({buildIndex, std::move(op)});
}

void Engine::processLoads() {
    // Async loads take a few frames to reach 0.9, then wait for activation.
    constexpr int kLoadFrames = 6;
    auto loads = std::move(in_->loads);
    in_->loads.clear();
    std::vector<Internals::PendingLoad> keep;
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
    for (auto& k : keep) in_->loads.push_back(k);
}

void Engine::announceSceneUnloading() {
    forEachLive([this](Component* c) {
        if (c->gameObject()->scene() == active_.get()) c->OnSceneUnloading();
    });
}

void Engine::loadNow(int buildIndex) {
    announceSceneUnloading();
    std::vector<GameObject*> roots;
    for (auto& o : in_->objects)
        if (o && !o->destroyed_ && !o->transform_->parent_ && o->scene_ == active_.get()) roots.push_back(o.get());
    for (GameObject* r : roots) destroyNow(r);
    flushDestroyed();
    active_->loaded_ = false;
    in_->retiredScenes.push_back(std::move(active_));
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
