#pragma once
// Conversions between the engine's maths types and Bullet's, for the physics sources only.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/MathTypes.h"

namespace engine::bullet {

// What a btCollisionObject's user pointer refers to (its user index).
inline constexpr int OwnObject = 1;   // a Collider's own object (static or trigger)
inline constexpr int BodyObject = 2;  // a Rigidbody

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform pose(Vector3 p, Quaternion q) { return btTransform(toBt(q.normalized()), toBt(p)); }

inline bool finite(float f) { return std::isfinite(f); }
inline bool finite(Vector3 v) { return finite(v.x) && finite(v.y) && finite(v.z); }
inline bool finite(Quaternion q) { return finite(q.x) && finite(q.y) && finite(q.z) && finite(q.w); }
inline Vector3 absolute(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

}  // namespace engine::bullet
