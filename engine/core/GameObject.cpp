/*
 * Gives game code its handle on objects while the current Engine keeps the registry and does the
 * creating and destroying. Activity is held as an object's own flag plus a derived hierarchy flag,
 * which setActive recomputes downwards before the engine delivers callbacks. Scene and pause
 * questions are answered by walking up the parents instead. Searches go through a list built anew
 * by the engine on each call.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(const std::string& name) : name_(name) {}
GameObject::~GameObject() = default;

GameObject* GameObject::create(const std::string& name, Transform* parent) {
    return Engine::current().createObject(name, parent);
}

void GameObject::attach(std::unique_ptr<Component> component) {
    Engine::current().attach(this, std::move(component));
}

// Defined here because the header's templates call it where Component is only declared.
bool GameObject::isDying(const Component* c) { return c->destroyed(); }

Scene* GameObject::scene() const {
    // Only the root's scene_ counts; a child's may be out of date, as moveToPersistent changes the
    // root alone.
    const Transform* t = transform_;
    while (t->parent()) t = t->parent();
    return t->gameObject()->scene_;
}

void GameObject::setActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    // Recompute the hierarchy flag below this object, then deliver the callbacks.
    struct Walk {
        static void apply(GameObject* o, bool parentActive) {
            // A child keeps its own flag while its parent is off, so switching the parent back on
            // restores only the children that were not switched off themselves.
            o->activeInHierarchy_ = parentActive && o->activeSelf_;
            for (Transform* c : o->transform_->children()) apply(c->gameObject(), o->activeInHierarchy_);
        }
    };
    const Transform* p = transform_->parent();
    Walk::apply(this, p ? p->gameObject()->activeInHierarchy_ : true);
    // Called once the flags of the whole subtree are final, so no callback sees a half-updated
    // tree.
    Engine::current().syncSubtree(this);
}

void GameObject::collect(std::vector<const GameObject*>& out, bool includeInactive) const {
    // Stopping here skips the children as well, since nothing below an inactive object is active.
    if (!includeInactive && !activeInHierarchy_) return;
    out.push_back(this);
    for (Transform* c : transform_->children()) c->gameObject()->collect(out, includeInactive);
}

bool GameObject::runsWhileGamePaused() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (t->gameObject()->runsWhileGamePaused_) return true;
    return false;
}

std::vector<GameObject*> GameObject::allLoaded(bool includeInactive) {
    return Engine::current().allObjects(includeInactive);
}

GameObject* GameObject::find(const std::string& name) {
    // Objects come in creation order, so the oldest of several with the same name wins.
    for (GameObject* o : Engine::current().allObjects(false))
        if (o->name_ == name) return o;
    return nullptr;
}

GameObject* GameObject::findIncludingInactive(const std::string& name) {
    for (GameObject* o : Engine::current().allObjects(true))
        if (o->name_ == name) return o;
    return nullptr;
}

GameObject* GameObject::findWithTag(const std::string& tag) {
    for (GameObject* o : Engine::current().allObjects(false))
        if (o->tag_ == tag) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : Engine::current().allObjects(false))
        if (o->tag_ == tag) out.push_back(o);
    return out;
}

void destroy(GameObject* object) {
    if (object) Engine::current().markDestroy(object);
}
void destroy(Component* component) {
    if (component) Engine::current().markDestroy(component);
}
void destroy(GameObject* object, float delaySeconds) {
    if (object) Engine::current().scheduleDestroy(object, delaySeconds);
}
void destroyImmediate(GameObject* object) {
    if (object) Engine::current().destroyNow(object);
}
void destroyImmediate(Component* component) {
    if (component) Engine::current().destroyNow(component);
}
void dontDestroyOnLoad(GameObject* object) {
    if (object) Engine::current().moveToPersistent(object);
}

}  // namespace engine
