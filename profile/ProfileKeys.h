#pragma once
// The player profile's keys: every preference the game stores, by name, and the builders of
// the keys made from bike, part, level and price numbers.
//
// The texts are the saved format of every player's progress; changing a letter loses it.
//
// Composite keys follow one rule: add the numbers the key combines first (catalogue price plus
// bike index, or bike plus upgrade type plus level), write the sum in decimal (minus sign for a
// negative number, no other sign), then join the pieces with nothing between them. So keys
// collide on purpose: bike 1 body level 0, bike 0 engine level 0 and bike 0 body level 1 all
// count discounts under "1Discount". Sums are formed in 64 bits, so no input overflows.
#include <string>
#include <string_view>

namespace ProfileKeys {

// Progress and mode (integers unless noted).
inline constexpr std::string_view Cash = "Cash";
inline constexpr std::string_view Stage = "Stage";
inline constexpr std::string_view Modes = "Modes";
inline constexpr std::string_view Desert_No = "Desert_No";
inline constexpr std::string_view Snow_No = "Snow_No";
inline constexpr std::string_view Ship_No = "Ship_No";
inline constexpr std::string_view Desert_Unlock = "Desert_Unlock";
inline constexpr std::string_view Snow_Unlock = "Snow_Unlock";
inline constexpr std::string_view Ship_Unlock = "Ship_Unlock";
inline constexpr std::string_view Multiplayer = "Multiplayer";

// Statistics and rank.
inline constexpr std::string_view Failed = "Failed";
inline constexpr std::string_view LevelPlayed = "LevelPlayed";
inline constexpr std::string_view FrontFlips = "FrontFlips";
inline constexpr std::string_view BackFlips = "BackFlips";
inline constexpr std::string_view XP = "XP";
inline constexpr std::string_view Rank = "Rank";

// Item-unlock reward progress; "Amount" is a float.
inline constexpr std::string_view ItemNo = "ItemNo";
inline constexpr std::string_view Times = "Times";
inline constexpr std::string_view Amount = "Amount";

// Player and opponent; "Name", "OpponentName" and "RateUsClicked" are texts.
inline constexpr std::string_view Name = "Name";
inline constexpr std::string_view ShowName = "ShowName";
inline constexpr std::string_view OpponentName = "OpponentName";
inline constexpr std::string_view RemoveAds = "RemoveAds";
inline constexpr std::string_view RateUsClicked = "RateUsClicked";

// Settings: the picture quality, 0 auto, 1 low, 2 medium, 3 high (engine::PictureQuality).
inline constexpr std::string_view PictureQuality = "PictureQuality";
// Settings: music and sound effects, 1 on (also when missing), 0 off.
inline constexpr std::string_view Music = "Music";
inline constexpr std::string_view Sound = "Sound";
// Settings: music and effects volume in per cent, 0 to 100 (100 when missing).
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view EffectsVolume = "EffectsVolume";
// Settings: the window, 1 on, 0 off: fullscreen (off when missing), vsync (on when missing).
inline constexpr std::string_view Fullscreen = "Fullscreen";
inline constexpr std::string_view Vsync = "Vsync";
// Settings: the gamepad stick's dead zone in per cent, 0 to 95 (25 when missing).
inline constexpr std::string_view StickDeadzone = "StickDeadzone";
// Settings: a ride pauses and the sound goes quiet while the window is in the background,
// 1 on (also when missing), 0 off.
inline constexpr std::string_view PauseOnFocusLoss = "PauseOnFocusLoss";
// Settings: the key of each riding action, by its name ("W", "Up", "F5"; see
// engine/input/KeyNames.h); missing, unknown or reserved names read as the action's default.
inline constexpr std::string_view KeyThrottle = "KeyThrottle";
inline constexpr std::string_view KeyBrake = "KeyBrake";
inline constexpr std::string_view KeyLeanBack = "KeyLeanBack";
inline constexpr std::string_view KeyLeanForward = "KeyLeanForward";
inline constexpr std::string_view KeyRestart = "KeyRestart";
inline constexpr std::string_view KeyCheckpoint = "KeyCheckpoint";
inline constexpr std::string_view KeyPause = "KeyPause";
// 1 once the controls help has been shown (at the start of the first ride).
inline constexpr std::string_view ControlsHelpShown = "ControlsHelpShown";
// Settings: the ghost of the level's best run rides along, 1 on (also when missing), 0 off.
inline constexpr std::string_view Ghost = "Ghost";

// A level's records, per environment level, with n the level number (index + 1) and E the
// environment's name ("Desert", "Snow", "Ship"): E + "_" + n + "_BestTime" (float, the fastest
// finish in seconds; missing or 0: never finished), E + "_" + n + "_BestFlips" (integer, the most
// flips, front and back, in one finished run) and E + "_" + n + "_Medal" (integer, the best medal
// won: 0 none, 1 bronze, 2 silver, 3 gold). Empty for a stage without levels (versus).
std::string bestTime(int stage, int levelIndex);
std::string bestFlips(int stage, int levelIndex);
std::string medal(int stage, int levelIndex);

// Ownership: "Bike" + b + "Purchased".
std::string bikePurchased(int bike);
// Part level ownership: b + part + u + "Purchased".
std::string bodyPurchased(int bike, int level);
std::string enginePurchased(int bike, int level);
std::string fforkPurchased(int bike, int level);
std::string rforkPurchased(int bike, int level);
// Wheel sets are shared by every bike: "Wheel" + u + "Purchased".
std::string wheelPurchased(int level);

// The part level fitted on a bike. Only the body key spells "UpGrade".
std::string bikeUpGradeBody(int bike);
std::string bikeUpgradeEngine(int bike);
std::string bikeUpgradeFrontFork(int bike);
std::string bikeUpgradeRareFork(int bike);

// Current price of a part level: (catalogue price + bike) + suffix.
std::string bodyPrice(int catalogPrice, int bike);
std::string enginePrice(int catalogPrice, int bike);
std::string frontForkPrice(int catalogPrice, int bike);
std::string rareForkPrice(int catalogPrice, int bike);

// Discounts taken: (bike + upgrade type + level) + "Discount".
std::string discount(int bike, int upgradeType, int level);

}  // namespace ProfileKeys
