#pragma once
// BackButton: marks the button that Esc (or a gamepad's B) presses, "back" or "close", on
// whatever panel it sits. When several are in view the one drawn on top wins. See UiNavigation.
#include "engine/core/Component.h"

namespace engine {

class BackButton : public Component {};

}  // namespace engine
