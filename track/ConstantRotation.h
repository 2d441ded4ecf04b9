#pragma once
// ConstantRotation: turns its object about its own up axis, a step per physics step.
#include "engine/core/Component.h"

class ConstantRotation : public engine::Component {
public:
    float rotationSpeed = 10;  // degrees per second

    void FixedUpdate() override;
};
