#pragma once
// Rotate: turns its object about its own z axis.
#include "engine/core/Component.h"

class Rotate : public engine::Component {
public:
    float speed = 0;  // degrees per second, scene-set

    void Update() override;
};
