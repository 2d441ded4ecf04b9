#pragma once
// Plain value types shared by the physics components and queries.
#include <cstdint>

#include "engine/core/MathTypes.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// How addForce / addTorque treat their argument.
//   Force          N (or N·m), spread over the next fixed step, scaled by the body's mass
//   Acceleration   m/s² (or rad/s²), spread over the next fixed step, mass ignored
//   Impulse        N·s (or N·m·s), changes momentum at once
//   VelocityChange m/s (or rad/s), changes velocity at once, mass ignored
enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Per-axis locks of a rigid body, in world axes. Bit values match the usual engine's.
namespace RigidbodyConstraints {
constexpr unsigned None = 0;
constexpr unsigned FreezePositionX = 2;
constexpr unsigned FreezePositionY = 4;
constexpr unsigned FreezePositionZ = 8;
constexpr unsigned FreezeRotationX = 16;
constexpr unsigned FreezeRotationY = 32;
constexpr unsigned FreezeRotationZ = 64;
constexpr unsigned FreezePosition = 14;
constexpr unsigned FreezeRotation = 112;
constexpr unsigned FreezeAll = 126;
}  // namespace RigidbodyConstraints

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, or nullptr for static colliders
    Transform* transform = nullptr;  // the collider's transform
    Vector3 point{};
    Vector3 normal{};
    float distance = 0;
};

// What a component is told in OnCollisionEnter: everything is about the *other* party.
struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // its attached body (nullptr when static)
    GameObject* gameObject = nullptr;  // the other collider's object
    Vector3 point{};                   // first contact point, world
    Vector3 normal{};                  // unit, pointing from the other collider towards the receiver
    Vector3 relativeVelocity{};        // velocity of the other party minus the receiver's, at the
                                       // contact point, just before the impact was resolved
};

// Hinge angle limits, degrees.
struct JointLimits {
    float min = 0;
    float max = 0;
};

// Hinge spring: torque = spring·(target − angle) − damper·(angular speed), angles in radians for
// the gain (N·m/rad, N·m·s/rad), target in degrees.
struct JointSpring {
    float spring = 0;
    float damper = 0;
    float targetPosition = 0;
};

enum class ConfigurableJointMotion { Locked, Limited, Free };

// Linear drive along one joint axis: force = clamp(spring·(target − offset) − damper·speed, ±max).
struct JointDrive {
    float positionSpring = 0;     // N/m
    float positionDamper = 0;     // N·s/m
    float maximumForce = 3.402823e38f;  // N
};

}  // namespace engine
