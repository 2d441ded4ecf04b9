#pragma once
// Move: each time it is switched on, glides its object to a set local position.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

class Move : public engine::Component {
public:
    // Scene-set: the local position to move to.
    engine::Vector3 finalPos{};

    static constexpr float kSeconds = 0.8f;

    void OnEnable() override;
    // Takes the object's current local position as the end pose (used while laying out a level).
    void GetValues();
};
