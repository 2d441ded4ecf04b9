/*
 * Keeps the chosen bike's template and the respawn point in static members, so Reset() can make a
 * bike without any one checkpoint object. Awake() picks the template, a contact records the
 * marker, and Reset() builds the new bike at the marker of CheckPoints::instance.
 */
#include "ride/Checkpoint.h"

#include "engine/core/ClassState.h"
#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "garage/BIkeUpgradeUI.h"
#include "garage/BikeUI.h"
#include "ride/CheckPoints.h"

using namespace engine;

Ref<Transform> Checkpoint::lastPoint;
Template Checkpoint::moto;
Ref<GameObject> Checkpoint::newBike;
static const engine::ClassSlot lastPointSlot("Checkpoint::lastPoint", Checkpoint::lastPoint);
static const engine::ClassSlot motoSlot("Checkpoint::moto", Checkpoint::moto);
static const engine::ClassSlot newBikeSlot("Checkpoint::newBike", Checkpoint::newBike);
void Checkpoint::Awake() {
    Debug::log("Current_Body " + std::to_string(BIkeUpgradeUI::body()) + "Current_Engine " +
               std::to_string(BIkeUpgradeUI::Engine()) + "Current_frontFork " +
               std::to_string(BIkeUpgradeUI::FrontFork()) + "Current_RareFork " +
               std::to_string(BIkeUpgradeUI::RareFork()));
    audioSource = getComponent<AudioSource>();
    // A bike number outside the templates keeps the bike chosen before, rather than none.
    const int selected = BikeUI::selectedBike;
    // With 3 templates the numbers 0 to 2 are accepted; 3 or -1 only logs a warning.
    if (selected >= 0 && selected < static_cast<int>(motorcycleTemplate.size())) {
        moto = motorcycleTemplate[selected];
    } else {
        Debug::logWarning("Checkpoint: no bike template number " + std::to_string(selected));
    }
}

void Checkpoint::OnTriggerEnter(Collider* other) {
    if (!other || lastPoint == transform() || other->gameObject()->tag() != tagToCheck) return;
    // This refers to the marker itself, so it follows when a later gate moves that marker.
    if (CheckPoints::instance) lastPoint = CheckPoints::instance->bikePos;
    if (objectToChangeColor) objectToChangeColor->setColor(activatedColor);
    if (audioSource) audioSource->play();
}

void Checkpoint::Reset() {
    CheckPoints* gate = CheckPoints::instance.get();
    // Clearing `newBike` on failure keeps callers from taking the bike of an earlier respawn for a
    // new one.
    if (!gate || !gate->bikePos || !moto.valid()) {
        Debug::logWarning("Checkpoint: no respawn marker or bike template; no bike was made");
        newBike = nullptr;
        return;
    }
    newBike = moto.instantiate(gate->bikePos->position(), Quaternion::identity());
}
