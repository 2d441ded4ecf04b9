#pragma once
// The player's ghost switch, kept in the profile ("Ghost"): 1 (also when missing) lets the ghost
// of a level's best run ride along, 0 hides it. Read when a race starts.
//
// Like every profile accessor, each call reads or writes the store at that moment.

namespace GhostSetting {

bool ghostOn();
// False when the profile could not be written.
bool setGhostOn(bool on);

}  // namespace GhostSetting
