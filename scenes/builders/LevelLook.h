#pragma once
// LevelLook: on a level object; when the level is activated, the sky, light and fog distances
// take the look of its environment. Fog on or off and its colour are the race controller's.
#include "engine/core/Component.h"
#include "scenes/builders/LevelBuilder.h"

namespace scenes {

class LevelLook : public engine::Component {
public:
    Environment environment = Environment::Desert;
    void OnEnable() override;
};

}  // namespace scenes
