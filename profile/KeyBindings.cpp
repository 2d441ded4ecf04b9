/*
 * Resolves each riding action to a key from one table and the stored choices. key() turns a stored
 * name into a usable key or the default; bind() and resetAll() write the names of all actions
 * together and then call apply(), which reads them back and hands the two axes to the input
 * system.
 */
#include "profile/KeyBindings.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyNames.h"
#include "engine/prefs/Prefs.h"
#include "profile/ProfileKeys.h"

using engine::KeyCode;

namespace KeyBindings {
namespace {

struct ActionInfo {
    const char* label;
    std::string_view key;
    KeyCode defaultKey;
    KeyCode arrow;
};

// The action's number is the row index, so the rows must stand in the order of the Action enum;
// two swapped rows would exchange labels, profile keys and defaults.
const ActionInfo& info(Action action) {
    static const ActionInfo table[] = {
        {"THROTTLE", ProfileKeys::KeyThrottle, KeyCode::W, KeyCode::UpArrow},
        {"BRAKE", ProfileKeys::KeyBrake, KeyCode::S, KeyCode::DownArrow},
        {"LEAN BACK", ProfileKeys::KeyLeanBack, KeyCode::A, KeyCode::LeftArrow},
        {"LEAN FORWARD", ProfileKeys::KeyLeanForward, KeyCode::D, KeyCode::RightArrow},
        {"RESTART", ProfileKeys::KeyRestart, KeyCode::R, KeyCode::None},
        {"CHECKPOINT", ProfileKeys::KeyCheckpoint, KeyCode::C, KeyCode::None},
        {"PAUSE", ProfileKeys::KeyPause, KeyCode::P, KeyCode::None},
    };
    return table[static_cast<int>(action)];
}

// The keys of an axis action: its arrow and its bound key.
std::vector<KeyCode> keysOf(Action action) {
    std::vector<KeyCode> keys;
    // Buttons have no arrow, and None must not enter the list. For the default throttle the result
    // is UpArrow, W.
    if (arrowKey(action) != KeyCode::None) keys.push_back(arrowKey(action));
    keys.push_back(key(action));
    return keys;
}

}  // namespace

const char* label(Action action) { return info(action).label; }
std::string_view profileKey(Action action) { return info(action).key; }
KeyCode defaultKey(Action action) { return info(action).defaultKey; }
KeyCode arrowKey(Action action) { return info(action).arrow; }

// None and Count are refused too, so neither can be bound nor come out of key() when the store
// yields one.
bool reserved(KeyCode key) {
    switch (key) {
        case KeyCode::None:
        case KeyCode::Count:
        case KeyCode::Escape:
        case KeyCode::Return:
        case KeyCode::Space:
        case KeyCode::Tab:
        case KeyCode::Backspace:
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow:
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
        case KeyCode::F11: return true;
        default: return false;
    }
}

// Tests the stored key again because the store may hold one that bind() would refuse.
KeyCode key(Action action) {
    const std::string stored = engine::Prefs::getString(profileKey(action));
    const KeyCode k = engine::keyFromName(stored);
    return reserved(k) ? defaultKey(action) : k;
}

// Both refusals return before anything is written: with the default keys, binding W to the brake
// gives Taken with Throttle as holder.
BindOutcome bind(Action action, KeyCode k) {
    if (reserved(k)) return {BindResult::Reserved, action};
    for (Action other : kActions)
        if (other != action && key(other) == k) return {BindResult::Taken, other};
    // The other actions' keys are written too, so a default that is only implied today
    // cannot come to clash with this one if the defaults ever change.
    std::vector<engine::PrefEntry> entries;
    // Nothing is stored yet, so key(a) would still give the old key for the action being bound;
    // the new one is put in here.
    for (Action a : kActions) entries.push_back({std::string(profileKey(a)), engine::keyName(a == action ? k : key(a))});
    const bool stored = engine::Prefs::setAll(entries);
    apply();
    return {stored ? BindResult::Bound : BindResult::NotSaved, action};
}

// Stores the default names instead of removing the entries, so the profile holds explicit keys
// afterwards.
bool resetAll() {
    std::vector<engine::PrefEntry> entries;
    for (Action a : kActions) entries.push_back({std::string(profileKey(a)), engine::keyName(defaultKey(a))});
    const bool stored = engine::Prefs::setAll(entries);
    apply();
    return stored;
}

void apply() {
    if (!engine::Engine::exists()) return;
    auto& input = engine::Engine::current().subsystem<engine::InputSystem>();
    input.bindAxisKeys("Vertical", keysOf(Action::Throttle), keysOf(Action::Brake));
    input.bindAxisKeys("Horizontal", keysOf(Action::LeanForward), keysOf(Action::LeanBack));
}

}  // namespace KeyBindings
