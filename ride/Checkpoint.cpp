#include "ride/Checkpoint.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "race/CheckPoints.h"

using namespace engine;

Ref<Transform> Checkpoint::lastPoint;
Template Checkpoint::moto;
Ref<GameObject> Checkpoint::newBike;
int Checkpoint::selectedBike = 0;

void Checkpoint::Awake() {
    audioSource = getComponent<AudioSource>();
    // A bike number outside the templates keeps the bike chosen before, rather than none.
    if (selectedBike >= 0 && selectedBike < static_cast<int>(motorcycleTemplate.size())) {
        moto = motorcycleTemplate[selectedBike];
    } else if (!motorcycleTemplate.empty()) {
        Debug::logWarning("Checkpoint: no bike template number " + std::to_string(selectedBike));
    }
}

void Checkpoint::OnTriggerEnter(Collider* other) {
    if (!other || lastPoint == transform() || other->gameObject()->tag() != tagToCheck) return;
    if (CheckPoints::instance) lastPoint = CheckPoints::instance->bikePos;
    if (objectToChangeColor) objectToChangeColor->setColor(activatedColor);
    if (audioSource) audioSource->play();
}

void Checkpoint::Reset() {
    CheckPoints* gate = CheckPoints::instance.get();
    if (!gate || !gate->bikePos || !moto.valid()) {
        Debug::logWarning("Checkpoint: no respawn marker or bike template; no bike was made");
        newBike = nullptr;
        return;
    }
    newBike = moto.instantiate(gate->bikePos->position(), Quaternion::identity());
}
