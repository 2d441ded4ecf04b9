#pragma once
// Tuning constants of the physics layer, each with its unit and the reason for its value.
namespace engine::PhysicsConstants {

// Bullet sub-steps per fixed step (0.02 s) and solver iterations per sub-step. A versus race
// (two bikes, one jointed rider) runs over 50 times faster than real time at 2 x 10; the
// joints hold through landings by projection (Joint::setProjectionDistance) and the drives are
// implicit, so neither needs the 8 x 20 the solver alone would (bench/physics_bench.cpp).
inline constexpr int DefaultSubSteps = 2;
inline constexpr int MaxSubSteps = 64;
inline constexpr int DefaultSolverIterations = 10;
inline constexpr int MaxSolverIterations = 1000;

// kg. Bounds that keep mass ratios within what the solver can handle and avoid 1/0.
inline constexpr float MinMass = 1e-4f;
inline constexpr float MaxMass = 1e7f;
// kg·m². Floor of every principal moment, so thin shapes never give an infinite inverse inertia.
inline constexpr float MinInertia = 1e-7f;
// An explicit inertia tensor is floored at this fraction of the one its colliders give: below
// ~1 % the contact solver cannot hold the body up (measured: a 1 kg box at 0.1 % sinks 28 cm).
inline constexpr float InertiaOverrideFloor = 0.01f;
// kg·m² per kg: a body without solid colliders rotates like a 0.5 m solid sphere.
inline constexpr float EmptyBodyInertiaPerKg = 0.1f;

// m. No shape dimension goes below this, so zero-size colliders still produce finite contacts.
inline constexpr float MinShapeExtent = 1e-3f;
// m. Bullet's usual collision margin, reduced for small shapes to a fifth of their smallest half-size.
inline constexpr float DefaultMargin = 0.04f;
inline constexpr float MarginFractionOfHalfExtent = 0.2f;

// m. An "infinite" ray is cut here; float positions lose centimetre precision far beyond it.
inline constexpr float MaxRayDistance = 1e5f;

// m/s and rad/s. Below both for 2 s a body sleeps. Bullet's own defaults (0.8, 1.0) would put a
// slowly rolling bike to sleep.
inline constexpr float SleepLinearVelocity = 0.05f;
inline constexpr float SleepAngularVelocity = 0.05f;

// m. A pair starts touching at penetration depth >= 0 and stops only once it is this far apart,
// so resting contacts do not flicker between enter and exit.
inline constexpr float TouchReleaseDistance = 0.01f;

// rad/s. The usual engine's default cap on a body's angular speed.
inline constexpr float DefaultMaxAngularVelocity = 7.0f;
inline constexpr float DefaultAngularDrag = 0.05f;
inline constexpr float DefaultFriction = 0.6f;
inline constexpr float DefaultBounciness = 0.0f;

// Joint springs are explicit: a spring is capped at DriveStiffnessLimit·m/h² (m: the reduced mass
// or inertia, h: the sub-step), below the 4·m/h² where it would ring within a step. Dampers are
// taken at the end of the step and need no cap.
inline constexpr float DriveStiffnessLimit = 3.0f;

// rad. The middle rotation axis of a 6-DOF joint (y) must stay clear of ±90° (gimbal lock).
inline constexpr float MaxSwingYLimit = 1.48353f;  // 85°

// m (negative: penetration depth). Contacts deeper than this are pushed apart without adding
// velocity; 0 means all of them (Bullet's default of -0.04 lets shallow overlaps bounce).
inline constexpr float SplitImpulseThreshold = 0.0f;

// At most this many passes over the projected joints after each sub-step, until one pass moves
// nothing: moving one joint's bodies opens its neighbours' a little, and a rider's closed loops
// (hands and feet on the frame) take a few dozen passes to settle after a hard landing. For the
// first PinnedProjectionPasses a body pressed on scenery stays put; passes after them move it too
// (after some hard landings nothing else closes a wheel's axle: 12 mm was seen).
inline constexpr int JointProjectionPasses = 50;
inline constexpr int PinnedProjectionPasses = 40;

// Joint error reduction for locked and limited axes per sub-step (Bullet default 0.2).
inline constexpr float JointStopErp = 0.8f;

}  // namespace engine::PhysicsConstants
