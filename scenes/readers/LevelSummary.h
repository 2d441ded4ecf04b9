#pragma once
// What the menu shows of a level before it is built: read from its file, without building it.
#include <string>

#include "profile/LevelRecords.h"

namespace scenes {

class AssetFile;

struct LevelSummary {
    std::string idea;  // the level's idea in one line ("idea" in the file); empty when it has none
    MedalTimes medals;  // "medals" in the file; none when it sets none
};

// "medals": {"gold": 21.5, "silver": 26, "bronze": 32.5}, optional; refuses times that are not
// positive seconds within a ride's length or that do not get slower from gold to bronze.
MedalTimes readLevelMedals(const AssetFile& f);

// The summary of `levelName` ("desert/4"); empty when the file is missing or malformed (the race
// scene reports those when it builds the level).
LevelSummary readLevelSummary(const std::string& levelName);

// The name of level `index` (0-based) of environment `stage` ("desert/4"); empty for a stage
// without levels.
std::string environmentLevelName(int stage, int index);

// The level the profile has chosen for the next race ("desert/4"); empty for a versus race,
// whose level is drawn when the race starts.
std::string chosenLevelName();

}  // namespace scenes
