#pragma once
// Move: each time it is switched on, glides its object to a set local position, in a straight
// line at an even pace. The glide advances with the physics steps, so the bike meets a sliding
// door in the same place at any frame rate.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

class Move : public engine::Component {
public:
    // Scene-set: the local position to move to.
    engine::Vector3 finalPos{};

    static constexpr float kSeconds = 0.8f;

    void OnEnable() override;
    void FixedUpdate() override;
    // Takes the object's current local position as the end pose (used while laying out a level).
    void GetValues();
    bool gliding() const { return elapsed_ < kSeconds; }

private:
    engine::Vector3 from_{};
    float elapsed_ = kSeconds;
};
