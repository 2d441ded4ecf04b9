/*
 * Reacts to the player's bike at a gate by moving the shared respawn marker there, so the gate
 * passed last decides where a bike comes back.
 */
#include "ride/CheckPoints.h"

#include "engine/core/ClassState.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "race/GameController1.h"

using namespace engine;

Ref<CheckPoints> CheckPoints::instance;
static const engine::ClassSlot instanceSlot("CheckPoints::instance", CheckPoints::instance);

void CheckPoints::OnTriggerEnter(Collider* other) {
    if (!other || other->gameObject()->tag() != "Player") return;
    if (GameController1* race = GameController1::instance.get()) {
        if (race->checkpointSound) race->checkpointSound->play();
        // Motorcycle_Controller reads this at a crash to choose the reset panel over the
        // level-fail one.
        race->isReset = true;
    }
    if (bikePos) bikePos->setPosition(transform()->position());
    if (signal)
        if (auto* light = signal->getComponent<MeshRenderer>()) light->setColor(mCOlor);
}
