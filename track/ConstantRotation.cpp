#include "track/ConstantRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void ConstantRotation::Update() { transform()->rotate({0, rotationSpeed * engine::Time::deltaTime(), 0}); }
