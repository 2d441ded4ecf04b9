#pragma once
// CheckPoints: a checkpoint gate. When the player's bike passes, it moves the scene's one
// respawn marker to itself, lights its signal and tells the race controller that a reset
// after a crash can now be offered.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"

class CheckPoints : public engine::Component {
public:
    // The respawn marker; every gate of a scene points to the same one.
    engine::Ref<engine::Transform> bikePos;
    engine::Ref<engine::GameObject> signal;
    engine::Color mCOlor{0, 1, 0, 1};

    // The gate created last in the scene; its marker is the respawn point.
    static engine::Ref<CheckPoints> instance;

    void Awake() override { instance = this; }
    void OnTriggerEnter(engine::Collider* other) override;
};
