#pragma once
// MultiViewCamera: a camera rig with a list of view points and a 1-based view index;
// it glides to the view point the index names.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class MultiViewCamera : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> views;
    int viewIndex = 1;
    float transitionSpeed = 2;

    void LateUpdate() override;
};
