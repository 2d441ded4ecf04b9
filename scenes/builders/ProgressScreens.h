#pragma once
// The menu's progression screens, built into a screen object the menu owns (its screen list
// shows and hides it): the versus tiers (screen 11, Multiplayer with the tiers of
// assets/progress/versus.json), the versus matchmaking (screen 12, Verses with the names of
// assets/progress/opponents.json) and the statistics (screen 8, PlayerStats).
#include <functional>

#include "engine/ui/UiFactory.h"

class MainmenuController;
class Multiplayer;
class Verses;
class PlayerStats;

namespace scenes {

// The menu's screens: content, heading and back button.
void buildPlayerStatsScreen(engine::GameObject* screen, MainmenuController& menu);
void buildMultiplayerScreen(engine::GameObject* screen, MainmenuController& menu);
void buildVersesScreen(engine::GameObject* screen, MainmenuController& menu);

// Their content alone, for scenes built in tests.
// The tier buttons are named "VersusTier1" … "VersusTierN"; the fee table is a root object
// "Versus Tiers" of the scene.
Multiplayer* buildVersusTiers(engine::UiParent screen);
// `play` is what the play button ("VersusPlay") does: the menu's MultiPlayer().
Verses* buildVersusMatch(engine::UiParent screen, std::function<void()> play);
PlayerStats* buildStatistics(engine::UiParent screen);

}  // namespace scenes
