#pragma once
// LevelLook: on a level object; when the level is activated, the sky, light and fog distances
// take the look of its environment, and the first time its backdrop is built (only the level
// being ridden pays for its scenery, and a headless ride builds none). Fog on or off and its
// colour are the race controller's.
#include <optional>

#include "engine/core/Component.h"
#include "scenes/art/TrackExtent.h"
#include "scenes/builders/LevelBuilder.h"

namespace scenes {

class LevelLook : public engine::Component {
public:
    Environment environment = Environment::Desert;
    // Where the track runs; the backdrop is laid along it. Without one there is no backdrop.
    std::optional<TrackExtent> track;
    void OnEnable() override;

    engine::GameObject* scenery() const { return scenery_; }

private:
    engine::GameObject* scenery_ = nullptr;
};

}  // namespace scenes
