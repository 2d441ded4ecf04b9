#pragma once
// The computer opponent's bike: a bike from its template with the opponent's riding
// components instead of the player's controls. Child 1 of the root is the body.
#include <string>

namespace engine {
class GameObject;
}

namespace scenes {

// Built inactive; the race activates it in a versus race. `speed` is its drive strength and
// wheel spin cap. Throws AssetError for a bad bike file.
engine::GameObject* buildOpponentBike(const std::string& bikeName, float speed);

}  // namespace scenes
