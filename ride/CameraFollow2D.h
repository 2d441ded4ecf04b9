#pragma once
// CameraFollow2D: the flat follower used instead of the chase camera in the 2D set-up.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class CameraFollow2D : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> cam;

    void Start() override { cam = transform(); }
    void Update() override {
        if (!target || !cam) return;
        const engine::Vector3 t = target->position();
        cam->setPosition({t.x, t.y, cam->position().z});
    }
};
