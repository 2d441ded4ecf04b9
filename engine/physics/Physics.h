#pragma once
// Physics: the global settings and queries of the physics world of the current Engine.
// The world lives as long as the Engine, so gravity and the layer settings outlast scene loads.
#include <limits>

#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine::Physics {

// Every layer except "Ignore Raycast" (layer 2).
constexpr unsigned IgnoreRaycastLayer = 1u << 2;
constexpr unsigned DefaultRaycastLayers = ~IgnoreRaycastLayer;
constexpr unsigned AllLayers = ~0u;

// m/s², starts at (0, -9.81, 0). Setting it wakes every body.
Vector3 gravity();
void setGravity(Vector3 g);

// The closest collider hit by a ray from `origin` along `direction` (normalised here) within
// `maxDistance`, among colliders whose object's layer is in `layerMask`. Colliders that contain
// the origin are skipped, so a probe cast from inside a body looks past it. Triggers are not
// reported unless asked for. A zero direction hits nothing.
bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(),
             unsigned layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
bool raycast(Vector3 origin, Vector3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
             unsigned layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
// The same ray against the world as the last step left it: colliders, bodies and joints added or
// changed since are not built first. For what only draws (a shadow placed every rendered frame):
// building them at a frame's end instead of at the next step changes Bullet's order of objects,
// and so the ride, with the frame rate and with whether anything is drawn at all.
bool raycastAsStepped(Vector3 origin, Vector3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      unsigned layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

// Layer collision matrix (symmetric). Ignored pairs neither touch nor report events.
void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool getIgnoreLayerCollision(int layerA, int layerB);
// Per collider pair; null colliders are ignored. Kept until either collider is destroyed.
void ignoreCollision(Collider* a, Collider* b, bool ignore = true);
bool getIgnoreCollision(const Collider* a, const Collider* b);

// Bullet sub-steps per fixed step and solver iterations per sub-step.
int subSteps();
void setSubSteps(int n);
int solverIterations();
void setSolverIterations(int n);

// Pushes transforms moved since the last step into the bodies now (a step does this itself).
void syncTransforms();

}  // namespace engine::Physics
