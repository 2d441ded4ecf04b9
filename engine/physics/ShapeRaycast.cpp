/*
 * Finds where a ray first enters a shape centred on the origin, in closed form. Each test returns
 * Inside, leaving hit untouched, when the origin is already in the shape. The box clips the ray
 * against slabs; the round shapes offer candidate entries to a Best, and finish turns the nearest
 * into Hit or Miss. Capsules and cylinders are solved along y, so toY swaps the inputs on the way
 * in and the normal on the way out.
 */
#include "engine/physics/ShapeRaycast.h"

#include <cmath>
#include <initializer_list>
#include <limits>

namespace engine::shapes {

namespace {

constexpr float kParallel = 1e-12f;

float get(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// Reorders axes so that `axis` becomes y; the map is its own inverse when applied as below.
Vector3 toY(Vector3 v, int axis) {
    if (axis == 0) return {v.y, v.x, v.z};
    if (axis == 2) return {v.x, v.z, v.y};
    return v;
}

// Keeps the nearest candidate. A negative t lies behind the origin and a NaN fails the
// comparisons, so neither replaces what is held.
struct Best {
    float distance = std::numeric_limits<float>::infinity();
    Vector3 normal{};
    void offer(float t, Vector3 n) {
        if (t >= 0 && t < distance) {
            distance = t;
            normal = n;
        }
    }
};

// The first entry of the ray into a sphere, when it starts outside it.
void sphereEntry(Vector3 o, Vector3 d, Vector3 centre, float r, Best& best) {
    const Vector3 m = o - centre;
    const float b = dot(m, d);
    const float c = m.sqrMagnitude() - r * r;
    // Solves t*t + 2*b*t + c = 0, whose leading coefficient is 1 only because d has unit length.
    const float disc = b * b - c;
    if (disc < 0) return;
    const float t = -b - std::sqrt(disc);
    best.offer(t, (m + d * t) / r);
}

// The entry into the side of a y-axis cylinder of radius r, kept where |y| <= h.
void sideEntry(Vector3 o, Vector3 d, float r, float h, Best& best) {
    const float a = d.x * d.x + d.z * d.z;
    if (a < kParallel) return;
    const float b = o.x * d.x + o.z * d.z;
    const float c = o.x * o.x + o.z * o.z - r * r;
    const float disc = b * b - a * c;
    if (disc < 0) return;
    const float t = (-b - std::sqrt(disc)) / a;
    const Vector3 p = o + d * t;
    // The cylinder counted as endless up to here; an entry past its ends is left to the caps or
    // end spheres.
    if (std::fabs(p.y) <= h) best.offer(t, Vector3{p.x, 0, p.z} / r);
}

RayOutcome finish(const Best& best, float maxDistance, int axis, LocalHit& hit) {
    if (!(best.distance <= maxDistance)) return RayOutcome::Miss;
    hit.distance = best.distance;
    hit.normal = toY(best.normal, axis);
    return RayOutcome::Hit;
}

}  // namespace

RayOutcome rayBox(Vector3 o, Vector3 d, Vector3 half, float maxDistance, LocalHit& hit) {
    if (std::fabs(o.x) <= half.x && std::fabs(o.y) <= half.y && std::fabs(o.z) <= half.z) return RayOutcome::Inside;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        const float oi = get(o, i), di = get(d, i), hi = get(half, i);
        if (std::fabs(di) < kParallel) {
            if (std::fabs(oi) > hi) return RayOutcome::Miss;
            continue;
        }
        // With hi = 1, oi = -3 and di = 1 the slab spans t0 = 2 to t1 = 4. A negative di reverses
        // the two, hence the swap.
        float t0 = (-hi - oi) / di;
        float t1 = (hi - oi) / di;
        if (t0 > t1) std::swap(t0, t1);
        // The ray is in the box only once it is in every slab, so the latest entry counts and its
        // axis tells which face was hit.
        if (t0 > enter) {
            enter = t0;
            enterAxis = i;
        }
        exit = std::min(exit, t1);
        if (enter > exit) return RayOutcome::Miss;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return RayOutcome::Miss;
    hit.distance = enter;
    const float s = get(d, enterAxis) > 0 ? -1.0f : 1.0f;
    hit.normal = {enterAxis == 0 ? s : 0.0f, enterAxis == 1 ? s : 0.0f, enterAxis == 2 ? s : 0.0f};
    return RayOutcome::Hit;
}

RayOutcome raySphere(Vector3 o, Vector3 d, float r, float maxDistance, LocalHit& hit) {
    if (o.sqrMagnitude() <= r * r) return RayOutcome::Inside;
    Best best;
    sphereEntry(o, d, {}, r, best);
    return finish(best, maxDistance, 1, hit);
}

RayOutcome rayCapsule(Vector3 origin, Vector3 dir, int axis, float r, float h, float maxDistance, LocalHit& hit) {
    const Vector3 o = toY(origin, axis), d = toY(dir, axis);
    // Clamping gives the nearest point of the core segment: with h = 1 and r = 0.5, an origin on
    // the axis at y = 1.4 is 0.4 away, so Inside.
    const float y = std::fmax(-h, std::fmin(h, o.y));
    if ((o - Vector3{0, y, 0}).sqrMagnitude() <= r * r) return RayOutcome::Inside;
    Best best;
    sideEntry(o, d, r, h, best);
    // Whole spheres will do: from outside, the nearest entry into any part is the entry into their
    // union.
    sphereEntry(o, d, {0, h, 0}, r, best);
    sphereEntry(o, d, {0, -h, 0}, r, best);
    return finish(best, maxDistance, axis, hit);
}

RayOutcome rayCylinder(Vector3 origin, Vector3 dir, int axis, float r, float h, float maxDistance, LocalHit& hit) {
    const Vector3 o = toY(origin, axis), d = toY(dir, axis);
    if (o.x * o.x + o.z * o.z <= r * r && std::fabs(o.y) <= h) return RayOutcome::Inside;
    Best best;
    sideEntry(o, d, r, h, best);
    if (std::fabs(d.y) > kParallel) {
        for (float capY : {h, -h}) {
            if ((capY > 0) == (d.y > 0)) continue;  // only the cap facing the ray
            const float t = (capY - o.y) / d.y;
            const Vector3 p = o + d * t;
            if (p.x * p.x + p.z * p.z <= r * r) best.offer(t, {0, capY > 0 ? 1.0f : -1.0f, 0});
        }
    }
    return finish(best, maxDistance, axis, hit);
}

}  // namespace engine::shapes
