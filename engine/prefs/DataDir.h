#pragma once
// Where the game keeps its data, and opening the player's profile there.
//
// The folder is, first match wins: the --data-dir option, $FLIPSIDE_DATA_DIR,
// $XDG_DATA_HOME/flipside, ~/.local/share/flipside. Empty values count as unset, and a relative
// $XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/PrefStore.h"

namespace engine {

// The folder name under the user's data home.
inline constexpr const char* kDataDirName = "flipside";
// The profile's file name inside the data folder.
inline constexpr const char* kProfileFileName = "profile.db";

// The inputs of the data folder choice, kept apart from the process so the rule can be tested.
struct DataDirSources {
    std::string commandLine;      // --data-dir
    std::string flipsideDataDir;  // $FLIPSIDE_DATA_DIR
    std::string xdgDataHome;      // $XDG_DATA_HOME
    std::string home;             // $HOME, or the account's home folder when HOME is unset

    // The process environment, with `commandLine` from the option (empty when not given).
    static DataDirSources fromEnvironment(std::string commandLine = {});
};

// The data folder the sources name; empty when none does (no home folder at all).
std::filesystem::path resolveDataDir(const DataDirSources& sources);

// Creates `dir` and its parents when missing. False, with `error` set, when it cannot.
bool ensureDir(const std::filesystem::path& dir, std::string& error);

// Resolves and creates the data folder and opens the profile file in it. When the folder cannot
// be used the profile is kept in memory, with an error line in the debug log. Never null.
std::shared_ptr<PrefStore> openProfileStore(const std::string& commandLineDataDir = {});

}  // namespace engine
