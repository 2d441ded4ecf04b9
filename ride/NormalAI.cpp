/*
 * On contact, fetches the opponent's body, then sets its constraints, speed and drags in turn.
 */
#include "ride/NormalAI.h"

#include "engine/core/Debug.h"
#include "ride/AITargets.h"
#include "ride/HandleAI.h"

using namespace engine;

void NormalAI::onEnter(Collider*) {
    body = ai::raceAiBody();
    // Without a HandleAI that has dontRot set, the body's constraints are left as they are.
    if (HandleAI* handle = HandleAI::instance.get(); handle && handle->dontRot) {
        Debug::log("Normal AI Bike ");
        if (Rigidbody* rb = ai::rigidbodyOn(body.get())) rb->setConstraints(handle->origonal);
    }
    ai::setOpponentSpeed(kSpeed);
    ai::setOpponentDrags(angularDrag, drag);
}
