/*
 * Passes a component's requests on to its owning object or to the current Engine, which files
 * sequences and delayed calls under the component and a name. The scheduling methods therefore
 * need a running Engine, as Engine::current() asserts one. The enabled flag is kept here, and
 * changing it has the engine sync the owner's subtree.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace engine {

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }
// Needs an owner, as does tag(); transform() and compareTag() answer null or false without one.
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(const std::string& t) const { return owner_ && owner_->compareTag(t); }

void Component::setEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    // The flag is already set, so the sync sees the new value. Without an owner, or on the
    // object's own Transform, only the flag changes.
    if (owner_ && this != owner_->transform()) Engine::current().syncSubtree(owner_);
}

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::startSequence(const std::string& name, Sequence sequence) {
    Engine::current().startSequence(this, name, std::move(sequence));
}
void Component::stopSequence(const std::string& name) { Engine::current().stopSequence(this, name); }
void Component::stopAllSequences() { Engine::current().stopSequences(this); }
bool Component::isSequenceRunning(const std::string& name) const {
    return Engine::current().isSequenceRunning(this, name);
}

void Component::invoke(const std::string& name, float delaySeconds, std::function<void()> call) {
    Engine::current().addDelayedCall(this, name, delaySeconds, 0, std::move(call));
}
void Component::invokeRepeating(const std::string& name, float delaySeconds, float intervalSeconds,
                                std::function<void()> call) {
    // An interval of 0 or less would mean a single call, so 0 becomes 0.0001 s and the call still
    // repeats.
    Engine::current().addDelayedCall(this, name, delaySeconds, intervalSeconds > 0 ? intervalSeconds : 0.0001f,
                                     std::move(call));
}
void Component::cancelInvoke(const std::string& name) { Engine::current().cancelDelayedCall(this, name); }
void Component::cancelInvoke() { Engine::current().cancelDelayedCalls(this); }
bool Component::isInvoking(const std::string& name) const { return Engine::current().hasDelayedCall(this, name); }

}  // namespace engine
