#pragma once
// MyRaycast: a diagnostic that logs the bike body's rotation about z and probes the ground.
// Kept for debugging; no shipped scene carries it.
#include "engine/core/Component.h"
#include "engine/physics/Rigidbody.h"

class MyRaycast : public engine::Component {
public:
    engine::Ref<engine::GameObject> raycastEmitter;
    engine::Ref<engine::Rigidbody> myRig;

    void Start() override;
    void Update() override;
};
