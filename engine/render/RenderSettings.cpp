/*
 * Works out how much fog covers a point at a given distance, and reaches the current engine's
 * settings.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

namespace engine {

float RenderSettings::fogFactor(float distance) const {
    if (!fog) return 0;
    distance = std::max(0.0f, distance);
    switch (fogMode) {
        case FogMode::Linear: {
            const float span = fogEndDistance - fogStartDistance;
            // Without a usable span, or with the end before the start, fog becomes a wall at
            // fogEndDistance.
            if (span <= 1e-6f) return distance >= fogEndDistance ? 1.0f : 0.0f;
            // With 25 and 160, a point at 92.5 m gets 67.5 / 135 = 0.5.
            return std::clamp((distance - fogStartDistance) / span, 0.0f, 1.0f);
        }
        case FogMode::Exponential:
            return 1.0f - std::exp(-fogDensity * distance);
        case FogMode::ExponentialSquared: {
            const float k = fogDensity * distance;
            return 1.0f - std::exp(-k * k);
        }
    }
    return 0;
}

RenderSettings& RenderSettings::current() { return Engine::current().subsystem<RenderSystem>().settings(); }

}  // namespace engine
