#pragma once
// What the opponent's volumes act on: the live opponent controller and the race controller's
// opponent body. Each lookup answers nothing when that object does not exist.
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "race/GameController1.h"
#include "ride/AIController.h"

namespace ai {

// GameController1.instance.aiBody: the opponent's body (child 1 of its bike).
inline engine::GameObject* raceAiBody() {
    GameController1* race = GameController1::instance.get();
    return race ? race->aiBody.get() : nullptr;
}

inline engine::Rigidbody* rigidbodyOn(engine::GameObject* o) { return o ? o->getComponent<engine::Rigidbody>() : nullptr; }

inline void setOpponentSpeed(float speed) {
    if (AIController* c = AIController::instance.get()) c->speed = speed;
}

inline void setOpponentDrags(float angularDrag, float drag) {
    AIController* c = AIController::instance.get();
    if (!c || !c->body) return;
    c->body->setAngularDrag(angularDrag);
    c->body->setDrag(drag);
}

}  // namespace ai
