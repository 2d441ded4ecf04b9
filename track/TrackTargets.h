#pragma once
// What the track volumes act on: the live bike controller and the race controller's objects.
// Each lookup answers nothing when that object does not exist (no race, no bike yet).
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "race/GameController1.h"
#include "ride/Motorcycle_Controller.h"

namespace track {

inline Motorcycle_Controller* controller() { return Motorcycle_Controller::instance.get(); }

// GameController1.instance.body: the player's bike body (child 1 of the bike).
inline engine::GameObject* raceBody() {
    GameController1* race = GameController1::instance.get();
    return race ? race->body.get() : nullptr;
}

// GameController1.instance.playerBike: the root of the player's bike.
inline engine::GameObject* racePlayerBike() {
    GameController1* race = GameController1::instance.get();
    return race ? race->playerBike.get() : nullptr;
}

inline engine::Rigidbody* rigidbodyOn(engine::GameObject* o) { return o ? o->getComponent<engine::Rigidbody>() : nullptr; }

// Drive strength of the player's bike, when there is one.
inline void setBikeSpeed(float speed) {
    if (Motorcycle_Controller* c = controller()) c->speed = speed;
}

// Angular drag and drag of the controller's body.
inline void setBikeDrags(float angularDrag, float drag) {
    Motorcycle_Controller* c = controller();
    if (!c || !c->body) return;
    c->body->setAngularDrag(angularDrag);
    c->body->setDrag(drag);
}

}  // namespace track
