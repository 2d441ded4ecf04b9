#pragma once
// The player's settings beside the sound switches (SoundSetting) and the picture quality
// (PictureQualitySetting), kept in the profile (keys in ProfileKeys.h) so they survive a
// restart, and applied to the running game the moment they change:
//   music and effects volume    per cent, 0 to 100, to the audio system's two groups
//   fullscreen and vsync        to the game window, through the hook the app installs
//   stick dead zone             per cent, 0 to 95, to the input system
//   pause on focus loss         read by the ride and the app when the window loses focus
// Each setter stores the value (false when the profile refused the write; the value still
// applies for this session) and applies it. Values out of range are brought into it.
// Like every profile accessor, each read goes to the store at the moment of the call.
#include <functional>

namespace GameSettings {

inline constexpr int kMaxVolume = 100;
inline constexpr int kMaxDeadzone = 95;
inline constexpr int kDefaultDeadzone = 25;

int musicVolume();
bool setMusicVolume(int percent);
int effectsVolume();
bool setEffectsVolume(int percent);

bool fullscreen();
bool setFullscreen(bool on);
bool vsync();
bool setVsync(bool on);

int stickDeadzone();
bool setStickDeadzone(int percent);

bool pauseOnFocusLoss();
bool setPauseOnFocusLoss(bool on);

// Where the window settings go: the app sets it while a window is open, to put the window in
// the given state; without one the values are only stored (a headless run has no window).
struct Display {
    bool fullscreen = false;
    bool vsync = true;
};
void setDisplayHook(std::function<void(Display)> hook);

// Applies every stored setting (volumes, dead zone, window, key bindings) to the running game.
void apply();

}  // namespace GameSettings
