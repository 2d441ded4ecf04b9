#pragma once
// SmoothFollow: the chase camera. Trails its target at a distance and height, swung round
// it by a yaw offset, easing height and yaw after every frame's updates.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class SmoothFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;
    float pos = 0;  // yaw offset, degrees

    static engine::Ref<SmoothFollow> instace;

    void Awake() override { instace = this; }
    void LateUpdate() override;
};
