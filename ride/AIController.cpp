#include "ride/AIController.h"

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"

using namespace engine;

Ref<AIController> AIController::instance;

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

    rearWheel->setFreezeRotation(false);
    rearWheel->addTorque({0, 0, -speed * dt}, ForceMode::Impulse);
    rearWheel->setFreezeRotation(brake);

    const float tiltX = std::fabs(Input::acceleration().x);
    const float a = forMobile ? tiltX : 1.0f;
    if (left) {
        if (inAir) {
            body->addTorque({0, 0, dt * a * inAirRotationSpeed * 100}, ForceMode::Force);
        } else {
            body->addTorque({0, 0, dt * a * groundedWeightFactor * 100}, ForceMode::Force);
            const float v2 = body->velocity().sqrMagnitude();
            const Vector3 at = frontWheel ? Vector3{frontWheel->position().x, frontWheel->position().y - 0.5f,
                                                    body->position().z}
                                          : body->position();
            body->addForceAtPosition(body->transform()->up() * (wheelieStrength * tiltX * v2 / 100), at,
                                     ForceMode::Force);
        }
    } else if (right) {
        const float r = inAir ? inAirRotationSpeed : groundedWeightFactor;
        body->addTorque({0, 0, -dt * a * r * 100}, ForceMode::Force);
    }

    if (Physics::raycast(rearWheel->position(), -body->transform()->up(), hit, kProbeLength)) {
        onGround = hit.collider && hit.collider->compareTag("Ground");
        inAir = false;
    } else {
        onGround = false;
        inAir = true;
    }
}
