#pragma once
// LevelLook: on a level object; when the level is activated, the sky, light and fog take the
// look of its environment. The race controller sets the fog of the race after that.
#include "engine/core/Component.h"
#include "scenes/LevelBuilder.h"

namespace scenes {

class LevelLook : public engine::Component {
public:
    Environment environment = Environment::Desert;
    void OnEnable() override;
};

}  // namespace scenes
