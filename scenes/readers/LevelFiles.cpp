/*
 * Checks a level's name before building a path from it, so a refused name never reaches the file
 * system.
 */
#include "scenes/readers/LevelFiles.h"

#include <filesystem>

#include "scenes/readers/AssetFile.h"

namespace scenes {

bool validLevelName(const std::string& name) { return validAssetName(name, true); }

bool levelExists(const std::string& levelName) {
    return validLevelName(levelName) && std::filesystem::is_regular_file(assetsDir() + "/levels/" + levelName + ".json");
}

}  // namespace scenes
