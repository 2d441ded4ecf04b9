#pragma once
// The first ride's controls note (race/ControlsHelp) on the race canvas: keys, pad and touch,
// in a box at the bottom between the corner controls that does not dim or stop the ride.
#include "engine/core/GameObject.h"

namespace scenes {

// Returns the note's object.
engine::GameObject* buildControlsHelp(engine::GameObject* canvas);

}  // namespace scenes
