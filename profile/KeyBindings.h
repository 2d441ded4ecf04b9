#pragma once
// The keys of the riding actions, kept in the profile ("KeyThrottle", ... see ProfileKeys.h).
// Throttle and brake drive the input system's "Vertical" axis, lean back and lean forward the
// "Horizontal" one (apply() hands them over); the ride asks key() for Restart, Checkpoint and
// Pause when it reads them. The arrow keys always work beside the bound keys, Esc always
// pauses, and a pad's Start is Esc.
//
// A key can serve one action only: binding a key another action holds is refused, and so are
// the keys the game keeps for itself (Esc, Return, Space, Tab, Backspace, the arrows, F11).
// Like every profile accessor, each read goes to the store at the moment of the call.
#include <array>
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"

namespace KeyBindings {

enum class Action { Throttle, Brake, LeanBack, LeanForward, Restart, Checkpoint, Pause };
inline constexpr std::array kActions{Action::Throttle, Action::Brake,      Action::LeanBack, Action::LeanForward,
                                     Action::Restart,  Action::Checkpoint, Action::Pause};

// What the settings screen shows: "THROTTLE", "LEAN BACK", ...
const char* label(Action action);
std::string_view profileKey(Action action);
engine::KeyCode defaultKey(Action action);
// The fixed arrow key that works beside the bound one, KeyCode::None for the buttons.
engine::KeyCode arrowKey(Action action);

// The bound key: the stored one, or the default when none (or an unusable one) is stored.
engine::KeyCode key(Action action);
bool reserved(engine::KeyCode key);

enum class BindResult { Bound, Reserved, Taken, NotSaved };
struct BindOutcome {
    BindResult result = BindResult::Bound;
    Action holder = Action::Throttle;  // for Taken: the action that has the key
};
// Binds `key` to `action` (stored and applied at once) unless it is reserved or another
// action's; binding an action's own key again is Bound. NotSaved: applied for this session,
// the profile refused the write.
BindOutcome bind(Action action, engine::KeyCode key);
// Every action back to its default key.
bool resetAll();

// Hands the axis keys to the running engine's input system.
void apply();

}  // namespace KeyBindings
