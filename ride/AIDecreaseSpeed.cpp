/*
 * Lowers the current opponent's speed to 40, weakening its later drive steps.
 */
#include "ride/AIDecreaseSpeed.h"

#include "ride/AIController.h"

void AIDecreaseSpeed::onEnter(engine::Collider*) {
    if (AIController* ai = AIController::instance.get()) ai->speed = kSpeed;
}
