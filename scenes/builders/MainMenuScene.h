#pragma once
// The menu scene "MainMenu" (build index 0): the menu canvas with every screen of the menu
// controller's list, the overlays (no cash, daily reward, welcome-back pop-up, name entry,
// restore purchases), the music object and the long-lived ads manager.
#include <string>
#include <vector>

#include "sdk/DailyReward.h"

namespace scenes {

// Builds into the active scene. `feedUrl`: the more-games feed (--feed-url); empty: the
// $FLIPSIDE_FEED_URL setting, else no feed.
void buildMainMenuScene(const std::string& feedUrl = "");

// Levels per environment on the level screen.
inline constexpr int kLevelsPerEnvironment = 10;

// The daily-reward prize list under assets/ ({"prizes": [{"label", "amount"}, ...]});
// throws AssetError naming the file, line and field of a malformed entry.
std::vector<sdk::DailyPrize> loadDailyPrizes(const std::string& relativePath = "menu/daily_rewards.json");

}  // namespace scenes
