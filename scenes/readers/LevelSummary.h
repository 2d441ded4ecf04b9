#pragma once
// What the menu shows of a level before it is built: read from its file, without building it.
#include <string>

namespace scenes {

struct LevelSummary {
    std::string idea;  // the level's idea in one line ("idea" in the file); empty when it has none
};

// The summary of `levelName` ("desert/4"); empty when the file is missing or malformed (the race
// scene reports those when it builds the level).
LevelSummary readLevelSummary(const std::string& levelName);

// The level the profile has chosen for the next race ("desert/4"); empty for a versus race,
// whose level is drawn when the race starts.
std::string chosenLevelName();

}  // namespace scenes
