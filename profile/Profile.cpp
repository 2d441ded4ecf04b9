/*
 * Gives typed access to the profile's values, each call going straight to the store. A macro
 * writes the integer pairs; the float and the texts are written out because they use other store
 * calls.
 */
#include "profile/Profile.h"

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"

using engine::Prefs;

namespace Profile {

// One spelling names the getter, the setter and the key constant, so a new entry needs the same
// name in ProfileKeys. The qualifier picks the constant, since the bare name would mean the
// function itself. Cash(50) writes, Cash() reads.
#define FLIPSIDE_INT_KEY(key)                                                   \
    std::int32_t key() { return Prefs::getInt(ProfileKeys::key); }              \
    void key(std::int32_t value) { Prefs::setInt(ProfileKeys::key, value); }

FLIPSIDE_INT_KEY(Cash)
FLIPSIDE_INT_KEY(Stage)
FLIPSIDE_INT_KEY(Modes)
FLIPSIDE_INT_KEY(Desert_No)
FLIPSIDE_INT_KEY(Snow_No)
FLIPSIDE_INT_KEY(Ship_No)
FLIPSIDE_INT_KEY(Desert_Unlock)
FLIPSIDE_INT_KEY(Snow_Unlock)
FLIPSIDE_INT_KEY(Ship_Unlock)
FLIPSIDE_INT_KEY(Multiplayer)
FLIPSIDE_INT_KEY(Failed)
FLIPSIDE_INT_KEY(LevelPlayed)
FLIPSIDE_INT_KEY(FrontFlips)
FLIPSIDE_INT_KEY(BackFlips)
FLIPSIDE_INT_KEY(XP)
FLIPSIDE_INT_KEY(Rank)
FLIPSIDE_INT_KEY(ItemNo)
FLIPSIDE_INT_KEY(Times)
FLIPSIDE_INT_KEY(ShowName)

#undef FLIPSIDE_INT_KEY

float Amount() { return Prefs::getFloat(ProfileKeys::Amount); }
void Amount(float value) { Prefs::setFloat(ProfileKeys::Amount, value); }

std::string Name() { return Prefs::getString(ProfileKeys::Name); }
void Name(const std::string& value) { Prefs::setString(ProfileKeys::Name, value); }
std::string OpponentName() { return Prefs::getString(ProfileKeys::OpponentName); }
void OpponentName(const std::string& value) { Prefs::setString(ProfileKeys::OpponentName, value); }

}  // namespace Profile
