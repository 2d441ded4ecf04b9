#include "scenes/readers/LevelSummary.h"

#include "profile/Profile.h"
#include "profile/Stage.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/readers/LevelFiles.h"

namespace scenes {

LevelSummary readLevelSummary(const std::string& levelName) {
    LevelSummary out;
    if (!levelExists(levelName)) return out;
    try {
        const AssetFile f = AssetFile::load("levels/" + levelName + ".json");
        out.idea = f.text(f.root(), "idea", "idea", "");
    } catch (const AssetError&) {
        return {};
    }
    return out;
}

std::string chosenLevelName() {
    static const char* kFolders[] = {"desert", "snow", "ship"};
    const int stage = Profile::Stage();
    if (!isEnvironment(stage)) return "";
    return std::string(kFolders[stage]) + "/" + std::to_string(Profile::chosenLevel(stage) + 1);
}

}  // namespace scenes
