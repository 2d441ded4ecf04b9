#pragma once
// ConstantRotation: turns its object about its own up axis.
#include "engine/core/Component.h"

class ConstantRotation : public engine::Component {
public:
    float rotationSpeed = 10;  // degrees per second

    void Update() override;
};
