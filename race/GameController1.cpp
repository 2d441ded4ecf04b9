#include "race/GameController1.h"

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"

using engine::Prefs;

engine::Ref<GameController1> GameController1::instance;

std::int32_t GameController1::FrontFlips() { return Prefs::getInt(ProfileKeys::FrontFlips); }
void GameController1::FrontFlips(std::int32_t value) { Prefs::setInt(ProfileKeys::FrontFlips, value); }
std::int32_t GameController1::BackFlips() { return Prefs::getInt(ProfileKeys::BackFlips); }
void GameController1::BackFlips(std::int32_t value) { Prefs::setInt(ProfileKeys::BackFlips, value); }
std::int32_t GameController1::Rank() { return Prefs::getInt(ProfileKeys::Rank); }
void GameController1::Rank(std::int32_t value) { Prefs::setInt(ProfileKeys::Rank, value); }
std::int32_t GameController1::TotalXp() { return Prefs::getInt(ProfileKeys::XP); }
void GameController1::TotalXp(std::int32_t value) { Prefs::setInt(ProfileKeys::XP, value); }
