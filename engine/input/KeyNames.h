#pragma once
// Key names as a player reads them and as they are stored: "A" to "Z", "0" to "9", "Space",
// "Return", "Escape", "Backspace", "Tab", "LeftShift", "RightShift", "LeftControl",
// "RightControl", "Left", "Right", "Up", "Down", "F1" to "F12".
#include <string>
#include <string_view>

#include "engine/input/KeyCode.h"

namespace engine {

// The key's name; empty for KeyCode::None and out-of-range values.
std::string keyName(KeyCode key);
// The key a name stands for (exact spelling); KeyCode::None for an unknown name.
KeyCode keyFromName(std::string_view name);

}  // namespace engine
