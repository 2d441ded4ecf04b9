/*
 * Drives the opponent's bike with torque on the rear wheel at every fixed step. Start opens the
 * throttle, sets which collisions to ignore and caps the wheels' spin; FixedUpdate then applies
 * drive and brake before handing over to the shared lean and ground probe. Other code steers it
 * through the public speed, accelerate and brake fields.
 */
#include "ride/AIController.h"

#include <cmath>

#include "engine/core/ClassState.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "ride/BikeLean.h"

using namespace engine;

Ref<AIController> AIController::instance;
static const engine::ClassSlot instanceSlot("AIController::instance", AIController::instance);

namespace {
Collider* colliderOf(const Ref<Rigidbody>& rb) { return rb ? rb->getComponent<Collider>() : nullptr; }
}  // namespace

void AIController::Start() {
    Input::setMultiTouchEnabled(true);
    accelerate = true;
    Physics::ignoreCollision(colliderOf(frontWheel), colliderOf(body));
    Physics::ignoreCollision(colliderOf(rearWheel), colliderOf(body));
    // The opponent rides through the player's bike and rider.
    const int ai = Layers::nameToLayer("AI");
    Physics::ignoreLayerCollision(Layers::nameToLayer("Motorcycle"), ai, true);
    Physics::ignoreLayerCollision(Layers::nameToLayer("Ragdoll"), ai, true);
    if (rearWheel) rearWheel->setMaxAngularVelocity(speed);
    if (frontWheel) frontWheel->setMaxAngularVelocity(speed);
}

void AIController::FixedUpdate() {
    if (!accelerate) return;
    const int motorcycle = Layers::nameToLayer("Motorcycle");
    Physics::ignoreLayerCollision(motorcycle, motorcycle, true);
    if (!body || !rearWheel) return;
    const float dt = Time::deltaTime();

    // Rotation is unfrozen for the torque and then frozen again if braking.
    rearWheel->setFreezeRotation(false);
    // Scaled by the step time: at speed 60 and a 0.02 s step the impulse is 1.2.
    rearWheel->addTorque({0, 0, -speed * dt}, ForceMode::Impulse);
    rearWheel->setFreezeRotation(brake);

    ride::leanAndProbe(*this, kProbeLength, dt);
}
