/*
 * Sets the current opponent's speed to 60 for its later drive steps.
 */
#include "ride/AIIncreaseSpeed.h"

#include "ride/AIController.h"

void AIIncreaseSpeed::onEnter(engine::Collider*) {
    if (AIController* ai = AIController::instance.get()) ai->speed = kSpeed;
}
