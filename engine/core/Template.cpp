/*
 * Runs a template's stored factory inside a LifecycleBatch, so parenting and posing finish before
 * the batch's destructor ends it. Both overloads return null when there is no factory or the
 * factory yields null.
 */
#include "engine/core/Template.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

LifecycleBatch::LifecycleBatch() { Engine::current().beginBatch(); }
LifecycleBatch::~LifecycleBatch() { Engine::current().endBatch(); }

GameObject* Template::instantiate(Vector3 position, Quaternion rotation, Transform* parent) const {
    if (!factory_) {
        Debug::logError("template '" + name_ + "' has no factory");
        return nullptr;
    }
    LifecycleBatch batch;
    GameObject* root = factory_();
    if (!root) return nullptr;
    if (parent) root->transform()->setParent(parent, false);
    // Runs after parenting because this pose is in world space: under an unrotated, unscaled
    // parent at x = 10, asking for x = 12 stores local x = 2.
    root->transform()->setPositionAndRotation(position, rotation);
    return root;
}

GameObject* Template::instantiate(Transform* parent) const {
    if (!factory_) {
        Debug::logError("template '" + name_ + "' has no factory");
        return nullptr;
    }
    LifecycleBatch batch;
    GameObject* root = factory_();
    if (root && parent) root->transform()->setParent(parent, false);
    return root;
}

}  // namespace engine
