// The engine's registry of objects and components: creation, the lifecycle calls that
// activation and enabling deliver, batches that hold them back, and destruction (at once or
// deferred to the end of the frame).
#include <algorithm>

#include "engine/core/EngineInternals.h"
#include "engine/core/Transform.h"

namespace engine {

// Makes the object and its Transform together. The Transform goes straight into components_
// instead of through attach, so it never enters the registry, and it counts as awoken from the
// start because syncSubtree passes over it. A child takes its parent's hierarchy flag, so one
// created under an inactive parent starts inactive.
GameObject* Engine::createObject(const std::string& name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* o = owned.get();
    auto transform = std::make_unique<Transform>();
    transform->owner_ = o;
    transform->awoken_ = true;
    o->transform_ = transform.get();
    o->components_.push_back(std::move(transform));
    o->scene_ = active_.get();
    in_->objects.push_back(std::move(owned));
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
    // The index lets destroyNow clear this component's slot without a search; flushDestroyed
    // rewrites it when it closes the gaps.
    c->registryIndex_ = in_->registry.size();
    in_->registry.push_back(c);
    if (in_->batchDepth > 0) {
        in_->batchDirty.push_back(owner);
        return;
    }
    syncComponent(c);
}

// Brings one component in line with its enabled flag and its object's active state. Awake comes
// once, on the first sync with the object active, even for a disabled component. enableDelivered_
// records whether OnEnable was the last of the pair sent, so repeated calls deliver nothing and
// the two callbacks alternate. Each flag is set before its callback, because the callback may lead
// back here.
void Engine::syncComponent(Component* c) {
    if (c->destroyed_ || !c->owner_) return;
    GameObject* o = c->owner_;
    if (o->activeInHierarchy_ && !c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed this component or deactivated its object; OnEnable must then
        // not follow.
        if (c->destroyed_ || !o->activeInHierarchy_) return;
    }
    const bool shouldRun = c->enabled_ && o->activeInHierarchy_ && c->awoken_;
    if (shouldRun && !c->enableDelivered_) {
        c->enableDelivered_ = true;
        if (!c->started_ && c->registered_) waitForStart(c);
        c->OnEnable();
    } else if (!shouldRun && c->enableDelivered_) {
        c->enableDelivered_ = false;
        if (!c->started_) stopWaitingForStart(c);
        c->OnDisable();
    }
}

void Engine::collectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* child : o->transform_->children_) collectSubtree(child->gameObject(), out);
}

void Engine::beginBatch() { ++in_->batchDepth; }

void Engine::syncSubtree(GameObject* root) {
    if (in_->batchDepth > 0) {
        in_->batchDirty.push_back(root);
        return;
    }
    // The subtree is listed before any callback runs, since callbacks may create, move or destroy
    // objects while the loop is under way.
    std::vector<GameObject*> objs;
    collectSubtree(root, objs);
    for (GameObject* o : objs) {
        if (o->destroyed_) continue;
        // Copy: callbacks may add components.
        std::vector<Component*> comps;
        for (auto& c : o->components_) comps.push_back(c.get());
        for (Component* c : comps)
            if (c != o->transform_) syncComponent(c);
        // Deactivating an object ends its sequences and delayed calls; disabling a single
        // component does not end them here.
        if (!o->activeInHierarchy_) stopOwnedBy(o);
    }
}

void Engine::endBatch() {
    if (--in_->batchDepth > 0) return;
    // Taken out with the depth already at zero, so changes made by the callbacks below are
    // delivered at once, or gather in a fresh list if a callback opens its own batch.
    auto dirty = std::move(in_->batchDirty);
    in_->batchDirty.clear();
    std::vector<GameObject*> seen;
    for (GameObject* o : dirty) {
        // An object given three components in a batch is listed three times but synced once, at
        // its first place in the list.
        if (std::find(seen.begin(), seen.end(), o) != seen.end()) continue;
        seen.push_back(o);
        syncSubtree(o);
    }
}

std::vector<GameObject*> Engine::allObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    out.reserve(in_->objects.size());
    for (const auto& o : in_->objects)
        if (o && !o->destroyed_ && !o->pendingDestroy_ && (includeInactive || o->activeInHierarchy_))
            out.push_back(o.get());
    return out;
}

void Engine::moveToPersistent(GameObject* o) {
    // The whole tree moves, even when a child is passed, because an object's scene is read from
    // its root. loadNow destroys only roots of the active scene, so this tree survives.
    GameObject* root = o->transform_->root()->gameObject();
    root->scene_ = persistent_.get();
}

// ---------------------------------------------------------------- destruction

void Engine::markDestroy(GameObject* o) {
    if (!o || o->destroyed_ || o->pendingDestroy_) return;
    o->pendingDestroy_ = true;
    in_->pendingObjectDestroy.push_back(o);
}

void Engine::markDestroy(Component* c) {
    if (!c || c->destroyed_) return;
    // Components have no pending flag as objects do, so a search keeps duplicates out.
    if (std::find(in_->pendingComponentDestroy.begin(), in_->pendingComponentDestroy.end(), c) ==
        in_->pendingComponentDestroy.end())
        in_->pendingComponentDestroy.push_back(c);
}

void Engine::scheduleDestroy(GameObject* o, float delay) {
    if (delay <= 0) return markDestroy(o);
    // Due in game time: at time 10 with a delay of 2.5, the first flushDestroyed at 12.5 or later
    // takes it. The Ref lets an entry be dropped if its object has gone sooner.
    in_->timedDestroy.push_back({Ref<GameObject>(o), clock_.time + delay});
}

void Engine::destroyNow(Component* c) {
    if (!c || c->destroyed_) return;
    GameObject* o = c->owner_;
    // An object cannot exist without its Transform, so destroying that destroys the object and its
    // children.
    if (c == o->transform_) return destroyNow(o);
    // Set before the callbacks, so a destroy call made from inside them returns at once.
    c->destroyed_ = true;
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        if (!c->started_) stopWaitingForStart(c);
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    stopSequences(c);
    cancelDelayedCalls(c);
    c->token_.expire();
    // The slot is emptied, not erased, which keeps the indices of the other components right.
    if (c->registered_) in_->registry[c->registryIndex_] = nullptr;
    auto& comps = o->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) {
        // Freed at the end of the frame, so pointers held until then stay valid.
        in_->graveyard.push_back(std::move(*it));
        comps.erase(it);
    }
}

void Engine::destroyNow(GameObject* o) {
    if (!o || o->destroyed_) return;
    std::vector<GameObject*> objs;
    collectSubtree(o, objs);
    // The whole subtree is marked before the first callback, so destroying or activating one of
    // these objects from a callback does nothing.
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
                if (!c->started_) stopWaitingForStart(c);
                c->OnDisable();
            }
        }
        for (Component* c : comps)
            if (c != x->transform_ && c->awoken_) c->OnDestroy();
    }
    // Runs after the callbacks so that sequences and delayed calls they started are stopped too.
    for (GameObject* x : objs) {
        for (auto& c : x->components_) {
            stopSequences(c.get());
            cancelDelayedCalls(c.get());
            c->destroyed_ = true;
            c->token_.expire();
            if (c->registered_) in_->registry[c->registryIndex_] = nullptr;
        }
        x->token_.expire();
    }
    // Only the top of the subtree is unlinked; the links inside it go when its objects are freed
    // together in flushDestroyed.
    o->transform_->detachFromParent();
    in_->objectsDirty = true;
}

void Engine::flushDestroyed() {
    for (auto it = in_->timedDestroy.begin(); it != in_->timedDestroy.end();) {
        if (!it->object) {
            it = in_->timedDestroy.erase(it);
        } else if (clock_.time >= it->at) {
            markDestroy(it->object.get());
            it = in_->timedDestroy.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks in destroyNow may mark more for destruction. Each round works on lists moved out
    // of the shared ones, and the loop repeats until no new marks appear.
    while (!in_->pendingComponentDestroy.empty() || !in_->pendingObjectDestroy.empty()) {
        auto comps = std::move(in_->pendingComponentDestroy);
        in_->pendingComponentDestroy.clear();
        for (Component* c : comps) destroyNow(c);  // no-op for those gone with their object
        auto objs = std::move(in_->pendingObjectDestroy);
        in_->pendingObjectDestroy.clear();
        for (GameObject* o : objs) destroyNow(o);
    }
    if (in_->objectsDirty) {
        std::erase_if(in_->objects, [](auto& o) { return o->destroyed_; });
        in_->objectsDirty = false;
    }
    in_->graveyard.clear();
    in_->sequences.dropStopped();
    in_->delayed.dropStopped();
    // Compact the registry, keeping creation order.
    std::size_t w = 0;
    for (std::size_t r = 0; r < in_->registry.size(); ++r) {
        if (!in_->registry[r]) continue;
        // With slots A, empty, B, the entry B moves from 2 to 1 and its stored index must follow,
        // or destroying it later would clear the wrong slot.
        in_->registry[r]->registryIndex_ = w;
        in_->registry[w++] = in_->registry[r];
    }
    in_->registry.resize(w);
}

}  // namespace engine
