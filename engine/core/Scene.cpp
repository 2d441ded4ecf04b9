/*
 * Finds a scene's roots by filtering the engine's object list on each call, so callers should keep
 * the result.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* o : Engine::current().allObjects(true))
        if (!o->transform()->parent() && o->scene() == this) out.push_back(o);
    return out;
}

}  // namespace engine
