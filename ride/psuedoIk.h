#pragma once
// psuedoIk: pins its object onto a target point after every frame's updates,
// a simple stand-in for inverse kinematics.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class psuedoIk : public engine::Component {
public:
    engine::Ref<engine::Transform> IKPoint;

    void LateUpdate() override {
        if (!IKPoint) return;
        transform()->setPositionAndRotation(IKPoint->position(), IKPoint->rotation());
    }
};
