#pragma once
// Scene-wide look: ambient light, fog and the sky gradient behind everything.
// Each loaded scene starts from the defaults below; game code changes them at run time
// (for example fog switched on at the start of a snow race).
#include "engine/core/MathTypes.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };

struct RenderSettings {
    // Light that reaches every surface from all around; a soft cool fill.
    Color ambientLight{0.40f, 0.44f, 0.52f, 1};

    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    Color fogColor{0.78f, 0.84f, 0.90f, 1};
    float fogStartDistance = 25;  // metres from the camera (Linear)
    float fogEndDistance = 160;   // metres from the camera (Linear)
    float fogDensity = 0.012f;    // per metre (Exponential modes)

    // Sky gradient seen where no geometry covers the screen (camera clear mode Skybox).
    Color skyTopColor{0.30f, 0.55f, 0.86f, 1};
    Color skyHorizonColor{0.80f, 0.88f, 0.95f, 1};
    Color skyGroundColor{0.64f, 0.70f, 0.77f, 1};  // below the horizon line: distant haze

    // Fog amount at `distance` metres: 0 = clear, 1 = all fog colour. 0 when fog is off.
    float fogFactor(float distance) const;

    // The settings of the current engine's render system.
    static RenderSettings& current();
};

}  // namespace engine
