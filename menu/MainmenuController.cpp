#include "menu/MainmenuController.h"

#include "engine/core/Debug.h"
#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"

using engine::Prefs;

std::int32_t MainmenuController::Cash() { return Prefs::getInt(ProfileKeys::Cash); }
void MainmenuController::Cash(std::int32_t value) { Prefs::setInt(ProfileKeys::Cash, value); }
std::int32_t MainmenuController::MultiplayerLvl() { return Prefs::getInt(ProfileKeys::Multiplayer); }
void MainmenuController::MultiplayerLvl(std::int32_t value) { Prefs::setInt(ProfileKeys::Multiplayer, value); }

std::int32_t MainmenuController::Stage() const { return Prefs::getInt(ProfileKeys::Stage); }
void MainmenuController::Stage(std::int32_t value) { Prefs::setInt(ProfileKeys::Stage, value); }
std::int32_t MainmenuController::mode() const { return Prefs::getInt(ProfileKeys::Modes); }
void MainmenuController::mode(std::int32_t value) { Prefs::setInt(ProfileKeys::Modes, value); }
std::int32_t MainmenuController::DesertLevel() const { return Prefs::getInt(ProfileKeys::Desert_No); }
void MainmenuController::DesertLevel(std::int32_t value) { Prefs::setInt(ProfileKeys::Desert_No, value); }
std::int32_t MainmenuController::SnowLevel() const { return Prefs::getInt(ProfileKeys::Snow_No); }
void MainmenuController::SnowLevel(std::int32_t value) { Prefs::setInt(ProfileKeys::Snow_No, value); }
std::int32_t MainmenuController::ShipLevel() const { return Prefs::getInt(ProfileKeys::Ship_No); }
void MainmenuController::ShipLevel(std::int32_t value) { Prefs::setInt(ProfileKeys::Ship_No, value); }
std::int32_t MainmenuController::TotalFail() const { return Prefs::getInt(ProfileKeys::Failed); }
void MainmenuController::TotalFail(std::int32_t value) { Prefs::setInt(ProfileKeys::Failed, value); }
std::int32_t MainmenuController::TotalLvlPlayed() const { return Prefs::getInt(ProfileKeys::LevelPlayed); }
void MainmenuController::TotalLvlPlayed(std::int32_t value) { Prefs::setInt(ProfileKeys::LevelPlayed, value); }

void MainmenuController::UnlockAll() { engine::Debug::log("unlock-all purchase requested"); }
