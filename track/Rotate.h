#pragma once
// Rotate: turns its object about its own z axis, a step per physics step (the bike meets it
// in the same place at any frame rate).
#include "engine/core/Component.h"

class Rotate : public engine::Component {
public:
    float speed = 0;  // degrees per second, scene-set

    void FixedUpdate() override;
};
