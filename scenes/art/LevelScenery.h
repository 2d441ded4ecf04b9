#pragma once
// The backdrop of a level: ground (or sea), props and far scenery of its environment, laid
// along the whole track from its extent. Drawn only: nothing here collides or moves.
#include "engine/core/GameObject.h"
#include "scenes/art/TrackExtent.h"
#include "scenes/readers/Environment.h"

namespace scenes {

// Adds the child "scenery" to `level`; returns it.
engine::GameObject* addScenery(engine::GameObject* level, Environment env, const TrackExtent& track);

}  // namespace scenes
