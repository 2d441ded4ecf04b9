/*
 * Reads and writes the settings through the preference store and pushes them into the running
 * game. A setter stores the value and, except for pause on focus loss, calls a helper that reads
 * the settings back through the getters and hands them to the audio system, the input system or
 * the display hook. Without an engine or a hook that push is skipped.
 */
#include "profile/GameSettings.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ClassState.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "profile/KeyBindings.h"
#include "profile/ProfileKeys.h"

using engine::Prefs;

namespace GameSettings {
namespace {

// Empty until a hook is installed; useDisplay() tests it first because calling an empty
// std::function throws.
std::function<void(Display)> displayHook;
const engine::ClassSlot displayHookSlot("GameSettings::displayHook", displayHook);

// Clamps on reading as well, so a stored volume of 150 comes out as 100 and -5 as 0.
int percent(std::string_view key, int missing, int most) { return std::clamp(Prefs::getInt(key, missing), 0, most); }
bool flag(std::string_view key, bool missing) { return Prefs::getInt(key, missing ? 1 : 0) != 0; }

// Sets both groups, so either volume setter can use it. The cast keeps the division out of
// integers, where 40 / 100 would be 0 instead of 0.4.
void useVolumes() {
    if (!engine::Engine::exists()) return;
    auto& audio = engine::Engine::current().subsystem<engine::AudioSystem>();
    audio.setGroupVolume(engine::AudioGroup::Music, static_cast<float>(musicVolume()) / kMaxVolume);
    audio.setGroupVolume(engine::AudioGroup::Effects, static_cast<float>(effectsVolume()) / kMaxVolume);
}

void useDeadzone() {
    if (engine::Engine::exists())
        engine::Engine::current().subsystem<engine::InputSystem>().setStickDeadzone(static_cast<float>(stickDeadzone()) /
                                                                                   100.0f);
}

// The hook takes the whole window state, so changing one switch sends the other along.
void useDisplay() {
    if (displayHook) displayHook({fullscreen(), vsync()});
}

}  // namespace

int musicVolume() { return percent(ProfileKeys::MusicVolume, kMaxVolume, kMaxVolume); }
bool setMusicVolume(int value) {
    const bool stored = Prefs::setInt(ProfileKeys::MusicVolume, std::clamp(value, 0, kMaxVolume));
    useVolumes();
    return stored;
}

int effectsVolume() { return percent(ProfileKeys::EffectsVolume, kMaxVolume, kMaxVolume); }
bool setEffectsVolume(int value) {
    const bool stored = Prefs::setInt(ProfileKeys::EffectsVolume, std::clamp(value, 0, kMaxVolume));
    useVolumes();
    return stored;
}

bool fullscreen() { return flag(ProfileKeys::Fullscreen, false); }
bool setFullscreen(bool on) {
    const bool stored = Prefs::setInt(ProfileKeys::Fullscreen, on ? 1 : 0);
    useDisplay();
    return stored;
}

bool vsync() { return flag(ProfileKeys::Vsync, true); }
bool setVsync(bool on) {
    const bool stored = Prefs::setInt(ProfileKeys::Vsync, on ? 1 : 0);
    useDisplay();
    return stored;
}

int stickDeadzone() { return percent(ProfileKeys::StickDeadzone, kDefaultDeadzone, kMaxDeadzone); }
bool setStickDeadzone(int value) {
    const bool stored = Prefs::setInt(ProfileKeys::StickDeadzone, std::clamp(value, 0, kMaxDeadzone));
    useDeadzone();
    return stored;
}

bool pauseOnFocusLoss() { return flag(ProfileKeys::PauseOnFocusLoss, true); }
bool setPauseOnFocusLoss(bool on) { return Prefs::setInt(ProfileKeys::PauseOnFocusLoss, on ? 1 : 0); }

// Installing a hook does not call it: the window gets the stored state at the next apply() or
// window setter.
void setDisplayHook(std::function<void(Display)> hook) { displayHook = std::move(hook); }

void apply() {
    useVolumes();
    useDeadzone();
    useDisplay();
    KeyBindings::apply();
}

}  // namespace GameSettings
