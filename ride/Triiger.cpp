/*
 * Steps the camera to its next view each time a collider tagged "Finish" enters.
 */
#include "ride/Triiger.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"

using namespace engine;

void Triiger::OnTriggerEnter(Collider* other) {
    if (!other || !other->gameObject()->compareTag("Finish") || !camera) return;
    Debug::log("Player");
    camera->viewIndex += 1;
    Debug::log("Switch " + std::to_string(camera->viewIndex));
    // With three views, index 3 becomes 4 and wraps to 1; the log above shows the 4.
    if (static_cast<int>(camera->views.size()) < camera->viewIndex) camera->viewIndex = 1;
}
