/*
 * Implements the transform hierarchy on local values alone: world pose is computed by walking up
 * the parents, and world setters convert back into the parent's space before storing. Because
 * nothing is cached, moving a parent moves its descendants without any update pass. Reparenting
 * also keeps both ends of the parent and child link in step and refreshes the active state of the
 * moved subtree.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

Matrix4x4 Transform::localToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::trs(localPosition_, localRotation_, localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return parent_ ? parent_->localToWorldMatrix().multiplyPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().multiplyPoint(world) : world;
}

Quaternion Transform::rotation() const {
    return parent_ ? (parent_->rotation() * localRotation_).normalized() : localRotation_;
}

void Transform::setRotation(Quaternion world) {
    // World rotation is parent * local, so the parent's inverse goes on the left to solve for
    // local. Normalizing stops rounding error from building up over repeated sets.
    localRotation_ = (parent_ ? parent_->rotation().inverse() * world : world).normalized();
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

Vector3 Transform::lossyScale() const {
    return parent_ ? scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::lookAt(Vector3 worldPoint, Vector3 worldUp) {
    const Vector3 dir = worldPoint - position();
    // A target within about 1e-6 units gives no usable direction, so the current rotation is kept.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::lookRotation(dir, worldUp));
}

void Transform::lookAt(const Transform* target, Vector3 worldUp) {
    if (target) lookAt(target->position(), worldUp);
}

void Transform::translate(Vector3 delta, bool inWorld) {
    // A local delta is turned by the rotation but not scaled, so its length is in world units even
    // under a scaled parent.
    setPosition(position() + (inWorld ? delta : rotation() * delta));
}

void Transform::rotate(Vector3 eulerDeg, bool inWorld) {
    const Quaternion r = Quaternion::euler(eulerDeg);
    if (inWorld) {
        // Multiplying on the left turns about the world axes; the other branch multiplies on the
        // right, which turns about the object's own axes.
        setRotation(r * rotation());
    } else {
        setLocalRotation(localRotation_ * r);
    }
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so parenting a transform to itself is refused as well.
    for (const Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // The world pose must be read before detaching, since these getters go through the old parent.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();
    GameObject* self = gameObject();
    if (!parent_ && newParent == nullptr) return;
    Scene* oldScene = self->scene();
    detachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    } else {
        self->scene_ = oldScene;  // a new root stays in the scene it was in
    }
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // Undoes the new parent's scale per axis: world scale 6 under a parent scale of 2 stores
        // 3. An axis where the parent's scale is 0 keeps the world value, avoiding a division by
        // zero.
        localScale_ = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    const bool parentActive = !parent_ || parent_->gameObject()->activeInHierarchy();
    // A root counts as having an active parent. Descendants depend on this object's effective
    // state, so the subtree is walked only when that state flips.
    if (self->activeInHierarchy_ != (parentActive && self->activeSelf_)) {
        struct Walk {
            static void apply(GameObject* o, bool pa) {
                o->activeInHierarchy_ = pa && o->activeSelf_;
                for (Transform* c : o->transform()->children()) apply(c->gameObject(), o->activeInHierarchy_);
            }
        };
        // All flags are updated before the engine syncs the subtree, so it sees the final states.
        Walk::apply(self, parentActive);
        Engine::current().syncSubtree(self);
    }
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::getChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

Transform* Transform::find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject()->name() != head || c->gameObject()->destroyed()) continue;
        if (slash == std::string::npos) return c;
        // A failed deeper search moves on to the next sibling, so with two children named "a",
        // "a/b" is found even if only the second has a "b".
        if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The clamp comes after removal, so the limit is the number of other siblings: among three
    // children, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
