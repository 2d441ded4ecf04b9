#pragma once
// PauseWhileShown: holds the game paused (Engine::pauseGame) while its object is active and lets
// that object's tree run through the pause. An overlay that covers the whole game, as a phone's
// full-screen advert, store sheet or consent form does, carries one on its root: the race under
// it stands still and goes on where it was once the overlay is gone.
#include "engine/core/Component.h"

namespace engine {

class PauseWhileShown : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    bool holding() const { return holding_; }

private:
    bool holding_ = false;
};

}  // namespace engine
