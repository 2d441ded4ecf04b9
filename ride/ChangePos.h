#pragma once
// ChangePos: glides its object to one of up to five view points picked with the keys 1 to 5.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class ChangePos : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> views;
    float transitionSpeed = 1;
    engine::Ref<engine::Transform> currentView;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
};
