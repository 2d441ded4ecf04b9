#pragma once
// Component: behaviour attached to a GameObject, called by the engine at fixed
// points of its life. The frame order is documented in engine/README.md.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(const std::string& tag) const;

    // The component's own switch; it runs only when enabled and its object is active in the hierarchy.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* getComponent() const;

    // Lifecycle entry points. Awake and OnEnable run when the component first becomes
    // active, Start before its first Update; OnDisable and OnDestroy on the way out.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The active scene is about to be left (a scene load or the engine shutting down) and every
    // one of its objects still exists: the last moment to settle what the scene owes.
    virtual void OnSceneUnloading() {}
    // Another collider began to overlap a trigger on this object (or this object's trigger).
    virtual void OnTriggerEnter(Collider* other) { (void)other; }
    virtual void OnTriggerExit(Collider* other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }

    // Timed sequences, owned by this component's object: they stop when it is
    // deactivated or destroyed. Starting runs the sequence up to its first wait.
    void startSequence(const std::string& name, Sequence sequence);
    void stopSequence(const std::string& name);
    void stopAllSequences();
    bool isSequenceRunning(const std::string& name) const;

    // Delayed and repeating calls by name, in game time.
    void invoke(const std::string& name, float delaySeconds, std::function<void()> call);
    void invokeRepeating(const std::string& name, float delaySeconds, float intervalSeconds,
                         std::function<void()> call);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;

    const LifeToken& lifeToken() const { return token_; }

private:
    friend class GameObject;
    friend class Engine;

    GameObject* owner_ = nullptr;
    LifeToken token_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;
    bool destroyed_ = false;
    bool registered_ = false;
    std::size_t registryIndex_ = 0;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::getComponent() const {
    return owner_ ? owner_->getComponent<T>() : nullptr;
}
}  // namespace engine
