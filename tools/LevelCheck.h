#pragma once
// Checks a level file the way the game loads it, then for what a designer wants caught before
// a player meets it: a game level without its one-line idea, a start inside or under a piece, a finish that is missing, behind the start
// or not over the track, a checkpoint past the finish, a zone that is never closed (a speed,
// control or frozen-rotation zone with no volume after it that sets the bike back), a versus
// level whose opponent has nowhere to stop.
#include <string>
#include <vector>

namespace tools {

// Problems found in `levelName` ("desert/4"), each "file:line: field 'x' problem"; empty when
// the level is sound. Needs no Engine (builds its own).
std::vector<std::string> checkLevel(const std::string& levelName);

// Every level file under the levels folder ("desert/1", ..., "test/flat"), sorted.
std::vector<std::string> shippedLevels();

}  // namespace tools
