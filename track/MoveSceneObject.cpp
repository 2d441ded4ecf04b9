/*
 * Contact enables the set object's Move, whose OnEnable starts the glide, and logs it.
 */
#include "track/MoveSceneObject.h"

#include "engine/core/Debug.h"
#include "track/Move.h"

using namespace engine;

void MoveSceneObject::onEnter(Collider*) {
    if (auto* move = thisObject ? thisObject->getComponent<Move>() : nullptr) move->setEnabled(true);
    Debug::log("Move");
}
