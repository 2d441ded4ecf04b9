/*
 * Always throws an AssetError naming the bike, so callers never receive an object.
 */
#include "scenes/OpponentBike.h"

#include "scenes/AssetFile.h"

namespace scenes {

engine::GameObject* buildOpponentBike(const std::string& bikeName) {
    throw AssetError("opponent bike " + bikeName + ": the opponent rider is not built yet");
}

}  // namespace scenes
