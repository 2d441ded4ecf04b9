#pragma once
// Profile: the player's progress in the preference store, one pair of functions per key, each
// spelled like its key. A value P is read with P() and written with P(value); each call is
// exactly one store read or one store write at the moment of the call: no caching (another
// scene, or the `flipside profile` tool, may have changed the value) and no clamping (cash may
// go below zero if a caller does not check it first).
//
// The accessors the components carry (MainmenuController::Cash, GameController1::Rank,
// UnlockCompleteItem::itemNo, ...) forward here, so any layer of the game can read the profile
// without reaching for the component that names it.
#include <cstdint>
#include <string>

namespace Profile {

std::int32_t Cash();
void Cash(std::int32_t value);
// The game mode of the next race (a GameMode number).
std::int32_t Stage();
void Stage(std::int32_t value);
// The highest environment unlocked.
std::int32_t Modes();
void Modes(std::int32_t value);
// The chosen level of each environment, 0-based.
std::int32_t Desert_No();
void Desert_No(std::int32_t value);
std::int32_t Snow_No();
void Snow_No(std::int32_t value);
std::int32_t Ship_No();
void Ship_No(std::int32_t value);
// Levels completed in each environment.
std::int32_t Desert_Unlock();
void Desert_Unlock(std::int32_t value);
std::int32_t Snow_Unlock();
void Snow_Unlock(std::int32_t value);
std::int32_t Ship_Unlock();
void Ship_Unlock(std::int32_t value);
// The chosen versus tier.
std::int32_t Multiplayer();
void Multiplayer(std::int32_t value);

std::int32_t Failed();
void Failed(std::int32_t value);
std::int32_t LevelPlayed();
void LevelPlayed(std::int32_t value);
std::int32_t FrontFlips();
void FrontFlips(std::int32_t value);
std::int32_t BackFlips();
void BackFlips(std::int32_t value);
std::int32_t XP();
void XP(std::int32_t value);
std::int32_t Rank();
void Rank(std::int32_t value);

// The item-unlock reward in progress, its steps taken and its bar's fill.
std::int32_t ItemNo();
void ItemNo(std::int32_t value);
std::int32_t Times();
void Times(std::int32_t value);
float Amount();
void Amount(float value);

std::string Name();
void Name(const std::string& value);
// 1 once a name has been confirmed; 0 on a first run.
std::int32_t ShowName();
void ShowName(std::int32_t value);
std::string OpponentName();
void OpponentName(const std::string& value);

}  // namespace Profile
