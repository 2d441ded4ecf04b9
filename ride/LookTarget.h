#pragma once
// LookTarget: turns its object to face a target every frame.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class LookTarget : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    void Update() override {
        if (target) transform()->lookAt(target.get());
    }
};
