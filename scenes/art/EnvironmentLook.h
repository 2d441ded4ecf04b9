#pragma once
// The colours of each environment: sky, light, fog and the backdrop's ground, chosen so the
// track stands out against what lies behind it.
#include "engine/core/MathTypes.h"
#include "scenes/readers/Environment.h"

namespace scenes {

struct EnvironmentLook {
    engine::Color skyTop, skyHorizon, skyBelow;
    engine::Color ambient;
    float fogStart, fogEnd;  // metres; whether there is fog is the race's choice
    engine::Color ground;    // the backdrop's ground (the sea on the ship)
};

const EnvironmentLook& lookOf(Environment environment);
// The default colour of a track piece.
engine::Color trackColor(Environment env);
// Sky, light colours and fog distances of an environment (fog switched off).
void applyEnvironment(Environment environment);

}  // namespace scenes
