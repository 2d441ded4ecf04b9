/*
 * Contact turns on the set object's gravity and pushes it once; without a rigid body nothing
 * happens.
 */
#include "track/PlayerTrigger.h"

#include "engine/physics/Rigidbody.h"

using namespace engine;

void PlayerTrigger::onEnter(Collider*) {
    Rigidbody* rb = thisObj ? thisObj->getComponent<Rigidbody>() : nullptr;
    if (!rb) return;
    rb->setUseGravity(true);
    rb->addForce({kPushImpulse, 0, 0}, ForceMode::Impulse);
}
