#pragma once
// AudioListener: the ears of the scene, normally on the main camera. Sources with a
// spatial blend are attenuated by their distance to it. With several enabled listeners
// the first one enabled is used; with none, nothing is attenuated.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
