#pragma once
// Trigger volumes, scenery animators and opponent volumes of a level, read from the entries
// of a level file and built under the level object.
#include <nlohmann/json.hpp>
#include <string>

#include "scenes/readers/AssetFile.h"

namespace engine {
class GameObject;
}

namespace scenes {

// Builds one entry (its "type" names the kind) under `parent`. Throws AssetError naming `path`.
engine::GameObject* buildTrackObject(const AssetFile& file, const nlohmann::json& entry, const std::string& path,
                                     engine::GameObject* parent);

}  // namespace scenes
