/*
 * On contact sets the opponent's speed and drags through the ai helpers, which skip missing
 * objects.
 */
#include "ride/HandleAI.h"

#include "engine/core/ClassState.h"
#include "ride/AITargets.h"

using namespace engine;

Ref<HandleAI> HandleAI::instance;
static const engine::ClassSlot instanceSlot("HandleAI::instance", HandleAI::instance);

void HandleAI::onEnter(Collider*) {
    body = ai::raceAiBody();
    Rigidbody* rb = ai::rigidbodyOn(body.get());
    // Must be read before the lock below changes the constraints.
    if (rb) origonal = rb->constraints();
    ai::setOpponentSpeed(kSpeed);
    ai::setOpponentDrags(angularDrag, drag);
    if (dontRot && rb) rb->setFreezeRotation(true);
}
