#pragma once
// The folder where the SDK stand-ins keep their files (the analytics log, the device id):
// the game's data folder. The app sets it at start-up with the same rule as the profile
// (--data-dir, $FLIPSIDE_DATA_DIR, $XDG_DATA_HOME/flipside, ~/.local/share/flipside).
// Until it is set the stand-ins keep everything in memory, so tests and tools that never
// chose a folder write nothing into the player's home.
#include <filesystem>
#include <string>

namespace sdk {

// Resolves the data folder as the profile does and uses it; false (and memory only, with an
// error line in the debug log) when the folder cannot be made.
bool useDataDir(const std::string& commandLineDataDir = {});
// Uses `dir` as it is; an empty path goes back to memory only.
void setDataDir(const std::filesystem::path& dir);
// The folder in use; empty while the stand-ins keep to memory.
const std::filesystem::path& dataDir();

}  // namespace sdk
