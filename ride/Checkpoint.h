#pragma once
// Checkpoint: a gate along the track. The last gate reached is the respawn point.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class Checkpoint : public engine::Component {
public:
    // The last checkpoint reached in this scene; reads as nothing once that scene is gone.
    static engine::Ref<engine::Transform> lastPoint;
};
