#pragma once
// The finish line: the trigger tagged "Finish" the rider touches, under a red and white arch
// with chequered banners and a chequered line across the track.
#include "engine/core/GameObject.h"

namespace scenes {

void buildFinishGate(engine::GameObject* finish, float depth);

}  // namespace scenes
