#pragma once
// The versus stake tiers (assets/progress/versus.json): the fee table of the versus screen.
#include <vector>

#include "menu/Multiplayer.h"

namespace scenes {

// Reads the tier table; throws AssetError for a missing or malformed file.
std::vector<Multiplayer::MultiPlayerData> loadVersusTiers();

// An object carrying the fee table, kept alive across scene loads so the race scene can read
// the fee of the chosen tier when no menu has built one (a race started from the command line).
Multiplayer* buildVersusTiers();

}  // namespace scenes
