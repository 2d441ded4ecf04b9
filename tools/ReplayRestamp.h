#pragma once
// Brings shipped replays up to date after a change to the bike or the physics: each replay's
// controls are ridden again as they are; a replay that still finishes is rewritten with the
// level's version and this ride's bike-state checks, and only one that no longer finishes is
// searched for afresh (ReplaySearch).
#include <ostream>
#include <string>
#include <vector>

#include "tools/ReplaySearch.h"

namespace tools {

struct RestampResult {
    std::string level;
    std::string before;  // how the shipped controls ride now: "finished", "crashed", "timeout", "no replay"
    float beforeSeconds = 0;
    std::string action;  // "restamped", "searched" or "failed"
    std::string why;     // for "failed": what the search said
    float seconds = 0;   // the written replay's finish time
    std::string variants;  // for "searched" and "failed": how the found ride's shifted variants rode
    bool written = false;
};

// Every level with a shipped replay (assets/replays/<level>.replay), in play order: Desert,
// Snow, Ship, then versus.
std::vector<std::string> shippedReplayLevels();

// Rides the shipped replay of `level` again and rewrites it (see above); `search` holds the
// search's settings for a replay that no longer finishes (its level and, when the old replay
// names one, its bike are taken from the level). The check ride runs in a child process, so
// this process stays free for the search's forks. Progress goes to `log`.
RestampResult restampReplay(const std::string& level, SearchSettings search, std::ostream& log);

// The results as a table, one row a level, and a last line counting them.
std::string restampTable(const std::vector<RestampResult>& results);

}  // namespace tools
