#pragma once
// Where the game's assets folder is. First match wins:
//   $FLIPSIDE_ASSETS (set and not empty),
//   the installed copy beside the executable (<bin>/../share/flipside, when it is there),
//   the source tree's assets/ folder the game was built from (a build-folder game).
#include <filesystem>
#include <string>

namespace scenes {

// The inputs of the choice, kept apart from the process so the rule can be tested.
struct AssetsDirSources {
    std::string environment;              // $FLIPSIDE_ASSETS
    std::filesystem::path executableDir;  // the running binary's folder; empty when unknown
    std::string buildTree;                // the source tree's assets/ folder

    static AssetsDirSources fromProcess();
};

std::string resolveAssetsDir(const AssetsDirSources& sources);

}  // namespace scenes
