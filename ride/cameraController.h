#pragma once
// cameraController: moves its object towards a target plus an offset every frame.
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

class cameraController : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset;
    float speed = 0;

    void Update() override {
        if (!target) return;
        const engine::Vector3 p = transform()->position();
        transform()->setPosition(p + ((target->position() - p) + offset) * (speed * engine::Time::deltaTime()));
    }
};
