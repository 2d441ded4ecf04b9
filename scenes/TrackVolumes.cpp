/*
 * Accepts no kind of track object: each entry goes to file.fail with its path and type.
 */
#include "scenes/TrackVolumes.h"

namespace scenes {

engine::GameObject* buildTrackObject(const AssetFile& file, const nlohmann::json& entry, const std::string& path,
                                     engine::GameObject*) {
    file.fail(path + ".type", "unknown kind \"" + file.text(entry, "type", path + ".type", "") + "\"");
}

}  // namespace scenes
