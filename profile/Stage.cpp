/*
 * Turns a stage number into a profile key by indexing one of two parallel arrays, so the chosen
 * and the unlocked levels share one checked read() and one checked write().
 */
#include "profile/Stage.h"

#include <string_view>

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"

using engine::Prefs;

namespace {

// The order of both arrays must follow GameMode, since the stage number is the index: stage 1
// (Snow) picks Snow_No here and Snow_Unlock below.
constexpr std::string_view kChosenLevel[] = {ProfileKeys::Desert_No, ProfileKeys::Snow_No, ProfileKeys::Ship_No};
constexpr std::string_view kUnlocked[] = {ProfileKeys::Desert_Unlock, ProfileKeys::Snow_Unlock,
                                          ProfileKeys::Ship_Unlock};

std::int32_t read(const std::string_view (&keys)[3], std::int32_t stage) {
    // The check comes before the index because the arrays have three entries; stage 3
    // (Multiplayer) or -1 would read outside them.
    return isEnvironment(stage) ? Prefs::getInt(keys[stage]) : 0;
}

void write(const std::string_view (&keys)[3], std::int32_t stage, std::int32_t value) {
    if (isEnvironment(stage)) Prefs::setInt(keys[stage], value);
}

}  // namespace

namespace Profile {

std::int32_t chosenLevel(std::int32_t stage) { return read(kChosenLevel, stage); }
void chosenLevel(std::int32_t stage, std::int32_t value) { write(kChosenLevel, stage, value); }
std::int32_t unlockedLevels(std::int32_t stage) { return read(kUnlocked, stage); }
void unlockedLevels(std::int32_t stage, std::int32_t value) { write(kUnlocked, stage, value); }
std::string_view unlockedLevelsKey(std::int32_t stage) { return isEnvironment(stage) ? kUnlocked[stage] : ""; }

}  // namespace Profile
