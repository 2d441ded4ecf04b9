#pragma once
// GameObject: a named node of the scene graph with a Transform and components.
// Objects are owned by the Engine; use create() and destroy(), never new/delete.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject {
public:
    // Creates an object in the active scene (or under `parent`).
    static GameObject* create(const std::string& name = "GameObject", Transform* parent = nullptr);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(const std::string& n) { name_ = n; }
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& t) { tag_ = t; }
    bool compareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // An object tree that keeps running while the game is paused (Engine::pauseGame): an
    // overlay that covers the game. Set on a root; its children follow.
    void setRunsWhileGamePaused(bool runs) { runsWhileGamePaused_ = runs; }
    bool runsWhileGamePaused() const;

    Transform* transform() const { return transform_; }
    // The scene this object belongs to (its root's scene).
    Scene* scene() const;

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDying(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isDying(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The first active object of that name in the loaded scenes, or nullptr.
    static GameObject* find(const std::string& name);
    // As find(), inactive objects included.
    static GameObject* findIncludingInactive(const std::string& name);
    static GameObject* findWithTag(const std::string& tag);
    static std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);
    // The first active, enabled component of that type in the loaded scenes.
    template <class T>
    static T* findObjectOfType(bool includeInactive = false);
    // Every object of the loaded scenes, in creation order.
    static std::vector<GameObject*> allLoaded(bool includeInactive);

    bool destroyed() const { return destroyed_; }
    const LifeToken& lifeToken() const { return token_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject(const std::string& name);
    void attach(std::unique_ptr<Component> component);
    static bool isDying(const Component* c);
    void collect(std::vector<const GameObject*>& out, bool includeInactive) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool runsWhileGamePaused_ = false;
    Scene* scene_ = nullptr;  // meaningful on root objects
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    LifeToken token_;
};

// Destroys an object (with its children) or a component at the end of the frame.
void destroy(GameObject* object);
void destroy(Component* component);
void destroy(GameObject* object, float delaySeconds);
// Destroys at once; for engine code and tests.
void destroyImmediate(GameObject* object);
void destroyImmediate(Component* component);
// Keeps a root object (and its children) alive across scene loads.
void dontDestroyOnLoad(GameObject* object);

}  // namespace engine

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
