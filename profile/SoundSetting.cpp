/*
 * Keeps each choice as an integer under its own key: writing stores exactly 1 or 0, while any
 * stored value but 0 reads as on.
 */
#include "profile/SoundSetting.h"

#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"

namespace SoundSetting {

bool musicOn() { return engine::Prefs::getInt(ProfileKeys::Music, 1) != 0; }
bool setMusicOn(bool on) { return engine::Prefs::setInt(ProfileKeys::Music, on ? 1 : 0); }

bool soundOn() { return engine::Prefs::getInt(ProfileKeys::Sound, 1) != 0; }
bool setSoundOn(bool on) { return engine::Prefs::setInt(ProfileKeys::Sound, on ? 1 : 0); }

}  // namespace SoundSetting
