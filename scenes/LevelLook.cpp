/*
 * Applies the chosen environment's look each time the component is enabled.
 */
#include "scenes/LevelLook.h"

#include "scenes/Visuals.h"

namespace scenes {

void LevelLook::OnEnable() { applyEnvironment(environment); }

}  // namespace scenes
