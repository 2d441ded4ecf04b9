#pragma once
// Exact ray tests against the primitive shapes, in the shape's own frame (centred, unscaled
// metres, unit direction). Bullet's convex ray casts are iterative and miss or misplace hits on
// boxes (about 0.5 % misses and centimetre errors measured on a 10 m slab), which a ground probe
// run every step cannot afford.
#include "engine/core/MathTypes.h"

namespace engine::shapes {

enum class RayOutcome { Miss, Hit, Inside };

struct LocalHit {
    float distance = 0;
    Vector3 normal{};
};

RayOutcome rayBox(Vector3 origin, Vector3 dir, Vector3 half, float maxDistance, LocalHit& hit);
RayOutcome raySphere(Vector3 origin, Vector3 dir, float radius, float maxDistance, LocalHit& hit);
// Capsule and cylinder along local axis 0, 1 or 2.
RayOutcome rayCapsule(Vector3 origin, Vector3 dir, int axis, float radius, float halfCylinder, float maxDistance,
                      LocalHit& hit);
RayOutcome rayCylinder(Vector3 origin, Vector3 dir, int axis, float radius, float halfHeight, float maxDistance,
                       LocalHit& hit);

}  // namespace engine::shapes
