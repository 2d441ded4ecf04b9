#include "scenes/readers/LevelSummary.h"

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"
#include "scenes/builders/LevelBuilder.h"
#include "scenes/readers/AssetFile.h"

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
    static const std::string_view kLevelKeys[] = {ProfileKeys::Desert_No, ProfileKeys::Snow_No, ProfileKeys::Ship_No};
    const int stage = engine::Prefs::getInt(ProfileKeys::Stage);
    if (stage < 0 || stage > 2) return "";
    return std::string(kFolders[stage]) + "/" + std::to_string(engine::Prefs::getInt(kLevelKeys[stage]) + 1);
}

}  // namespace scenes
