/*
 * Declares the local pose and parent links behind the hierarchy, with the world-space accessors
 * derived from them. The templates at the end belong to GameObject and sit here because they need
 * the complete Transform type. Searches downward gather the objects first and then test each for
 * the component, while the upward search follows the parent links directly.
 */
#pragma once
// Transform: position, rotation and scale relative to the parent, and the hierarchy.
// Every GameObject has exactly one, created with it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

class Transform : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p) { localPosition_ = p; }
    Quaternion localRotation() const { return localRotation_; }
    // Stored rotations are kept at unit length, which the world rotation products and inverses
    // build on. Both Euler setters and setRotation store normalized values too.
    void setLocalRotation(Quaternion q) { localRotation_ = q.normalized(); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s) { localScale_ = s; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::euler(deg)); }

    Vector3 position() const;
    void setPosition(Vector3 world);
    Quaternion rotation() const;
    void setRotation(Quaternion world);
    void setPositionAndRotation(Vector3 p, Quaternion q);
    // Degrees, each in [0, 360); z applied first, then x, then y.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::euler(deg)); }
    // The per-axis product of scales up the chain. It ignores rotation, so it cannot express the
    // skew that a rotated child gets under an unevenly scaled parent.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }

    void lookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());
    void lookAt(const Transform* target, Vector3 worldUp = Vector3::up());
    void translate(Vector3 delta, bool inWorld = false);
    void rotate(Vector3 eulerDeg, bool inWorld = false);

    Matrix4x4 localToWorldMatrix() const;
    // Rebuilds the whole parent chain and inverts it on each call, so a caller converting many
    // points should fetch the matrix once and reuse it.
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vector3 transformPoint(Vector3 local) const { return localToWorldMatrix().multiplyPoint(local); }
    Vector3 inverseTransformPoint(Vector3 world) const { return worldToLocalMatrix().multiplyPoint(world); }
    // Applies rotation only, so the length is unchanged by scale and the position plays no part;
    // transformPoint applies all three.
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

    Transform* parent() const { return parent_; }
    // With worldPositionStays the object keeps its world pose; otherwise it keeps its local values.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    // A direct child by name; "a/b" walks down a path.
    Transform* find(const std::string& path) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(childCount()); }
    bool isChildOf(const Transform* other) const;
    // A live reference: reparenting or reordering children while looping over it can invalidate
    // the iterators, so copy the list first.
    const std::vector<Transform*>& children() const { return children_; }

private:
    friend class GameObject;
    friend class Engine;
    // Removes only the two links. The local values stay as they are, so the world pose may change,
    // and refreshing the active state is left to the caller.
    void detachFromParent();

    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    // The order here is the sibling order, and setParent appends at the end. Each entry's parent_
    // must point back to this transform; change both sides together. Nothing in Transform deletes
    // these pointers.
    std::vector<Transform*> children_;
};

}  // namespace engine

// GameObject lookups that walk the hierarchy need the full Transform.
namespace engine {

// Returns the first match in the order collect gathers the objects, or null when none has the
// component.
template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<const GameObject*> objs;
    collect(objs, includeInactive);
    for (const GameObject* o : objs)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<const GameObject*> objs;
    collect(objs, includeInactive);
    std::vector<T*> out;
    for (const GameObject* o : objs)
        for (T* t : o->getComponents<T>()) out.push_back(t);
    return out;
}

// The search begins with this object itself, so its own component wins over one on an ancestor.
// Inactive ancestors are not skipped.
template <class T>
T* GameObject::getComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->getComponent<T>()) return c;
    return nullptr;
}

// With includeInactive set, a disabled component is accepted too; otherwise it must also pass
// isActiveAndEnabled, because an active object can still carry a disabled component.
template <class T>
T* GameObject::findObjectOfType(bool includeInactive) {
    for (GameObject* o : allLoaded(includeInactive))
        for (T* c : o->getComponents<T>())
            if (includeInactive || c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace engine
