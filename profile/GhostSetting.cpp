/*
 * Keeps the ghost switch as an integer in the store, where any non-zero value reads as on.
 */
#include "profile/GhostSetting.h"

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"

namespace GhostSetting {

bool ghostOn() { return engine::Prefs::getInt(ProfileKeys::Ghost, 1) != 0; }
bool setGhostOn(bool on) { return engine::Prefs::setInt(ProfileKeys::Ghost, on ? 1 : 0); }

}  // namespace GhostSetting
