#pragma once
// The player's sound choices, kept in the profile so they survive a restart: "Music" for the
// background music and "Sound" for the race's sound effects (the bike's engine). 1 on, 0 off;
// a missing key reads as on, so a new player hears both.
//
// Like every profile accessor, each call reads or writes the store at that moment.

namespace SoundSetting {

bool musicOn();
// False when the profile could not be written.
bool setMusicOn(bool on);

bool soundOn();
bool setSoundOn(bool on);

}  // namespace SoundSetting
