#pragma once
// The race scene "Gameplay" (build index 1): the race controller with the race screen, the
// camera rig, and every level object of the game (inactive until the race start picks one).
#include <string>
#include <utility>
#include <vector>

#include "scenes/builders/LevelBuilder.h"

class GameController1;

namespace scenes {

struct GameplayOptions {
    // A level chosen by name: "desert/2", "versus/1" or a test track ("test/ramp"). It is
    // played through the race controller's test switch, and the profile's "Stage" is set to
    // its environment. Empty: the level the profile chose, as the menu sets it.
    std::string level;
    // A bike file by name; empty: the bike selected in the store, wearing its fitted parts.
    std::string bike = "trial";
    // With a bike named: factors on its file's values, as fitted parts set them (a replay's).
    std::vector<std::pair<std::string, float>> bikeParts;
};

struct GameplayObjects {
    GameController1* controller = nullptr;
    engine::GameObject* level = nullptr;  // the level chosen by name, if any
    LevelInfo info;                       // of that level
};

// The environments' level folders, in "Stage" order, and the versus folder.
inline constexpr const char* kEnvironmentFolders[] = {"desert", "snow", "ship"};
inline constexpr const char* kVersusFolder = "versus";
// Versus level slots: the tiers draw level indices up to 16.
inline constexpr int kVersusSlots = 17;

// A level name split into its folder and its number (index + 1); number 0 when the name is
// not a numbered game level.
struct LevelName {
    std::string folder;
    int number = 0;
};
LevelName parseLevelName(const std::string& name);
// "Stage" of a game level folder (0-2 environments, 3 versus), or -1.
int stageOfFolder(const std::string& folder);

// Builds into the active scene. Throws AssetError for a bad level chosen by name or a bad
// bike file; a bad file among the other levels is logged and leaves its slot empty.
GameplayObjects buildGameplayScene(const GameplayOptions& options);

}  // namespace scenes
