/*
 * Each frame, logs the body's z angle and casts a 0.5-long ray straight down from the emitter,
 * logging the same line again when it hits nothing.
 */
#include "ride/MyRaycast.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "ride/Motorcycle_Controller.h"

using namespace engine;

void MyRaycast::Start() {
    // Read once, so a controller that becomes the instance later is not picked up; with none,
    // myRig keeps its scene-set value.
    if (Motorcycle_Controller::instance) myRig = Motorcycle_Controller::instance->body;
}

void MyRaycast::Update() {
    if (!myRig || !raycastEmitter) return;
    char angle[32];
    std::snprintf(angle, sizeof angle, "%g", myRig->transform()->eulerAngles().z);
    const std::string line = std::string("Air rotation in z direction ") + angle;
    Debug::log(line);
    Transform* emitter = raycastEmitter->transform();
    Debug::drawRay(emitter->position(), emitter->up() * -0.5f, Color::red());
    RaycastHit hit{};
    if (!Physics::raycast(emitter->position(), Vector3::down(), hit, 0.5f)) Debug::log(line);
}
