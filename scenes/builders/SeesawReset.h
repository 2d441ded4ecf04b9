#pragma once
// Puts a seesaw plank back at its starting tilt, at rest, when the bike is respawned at a
// checkpoint: a plank left tipped by the crashed bike would face the new one with its raised
// end and leave the level unfinishable.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace scenes {

class SeesawReset : public engine::Component {
public:
    void Start() override;
    void FixedUpdate() override;

private:
    engine::Vector3 startPosition_{};
    engine::Quaternion startRotation_{};
    // A reference, not an address: a new bike made where a destroyed one lived is still new.
    engine::Ref<engine::GameObject> lastBike_;
};

}  // namespace scenes
