#pragma once
// Size guards shared by the primitive colliders: no dimension below the minimum, no NaN, and a
// collision margin that fits inside small shapes.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsConstants.h"

namespace engine::shapes {

inline float extent(float v) {
    if (!std::isfinite(v)) return PhysicsConstants::MinShapeExtent;
    return std::max(std::fabs(v), PhysicsConstants::MinShapeExtent);
}

inline float marginFor(float smallestHalfExtent) {
    return std::min(PhysicsConstants::DefaultMargin,
                    PhysicsConstants::MarginFractionOfHalfExtent * smallestHalfExtent);
}

inline int axis(int direction) { return direction >= 0 && direction <= 2 ? direction : 1; }

inline float component(float x, float y, float z, int a) { return a == 0 ? x : (a == 1 ? y : z); }

inline constexpr float Pi = 3.14159265358979f;

}  // namespace engine::shapes
