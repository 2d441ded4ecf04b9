/*
 * Turns the object about z: speed 90 over a 0.02 s step adds 1.8 degrees.
 */
#include "track/Rotate.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Rotate::FixedUpdate() { transform()->rotate({0, 0, speed * engine::Time::deltaTime()}); }
