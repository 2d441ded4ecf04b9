/*
 * Scales the turn by the step's time, keeping to degrees per second.
 */
#include "track/ConstantRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ConstantRotation::FixedUpdate() { transform()->rotate({0, rotationSpeed * engine::Time::deltaTime(), 0}); }
