/*
 * Supplies the small value types that the rest of the math passes around by copy, with short
 * operations inline and longer ones in MathTypes.cpp. Rotations are combined as quaternions and
 * turned into matrices by Matrix4x4::trs(); in both kinds of product the right-hand operand acts
 * first. Default values are neutral: zero vectors, identity rotation and matrix, opaque white. The
 * == operators compare components exactly, with no tolerance.
 */
#pragma once
// Vectors, quaternions, matrices and colours for the whole engine.
// Axes: x right, y up, z depth (left-handed, as the game's scenes are laid out).
// Euler angles are degrees, applied z, then x, then y (q = qy * qx * qz).
#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    bool operator==(const Vector3&) const = default;

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // A vector no longer than 1e-12 yields the zero vector instead of NaN. Callers must allow for
    // a result that isn't unit length, as lookRotation() does by testing it.
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-12f ? *this / m : Vector3{};
    }

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
};

inline Vector3 operator*(float s, Vector3 v) { return v * s; }
inline float dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of operands sets the sign: cross(right, up) is forward (0, 0, 1), and cross(up, right)
// is its negative.
inline Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies component by component, as when a scale is applied along each axis.
inline Vector3 scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
// Unlike Mathf::lerp, t isn't clamped: t = 1.5 goes half the distance past b.
inline Vector3 lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// Stands for a rotation only at unit length. The operators neither check nor restore this, so
// rounding from long chains of products should be removed with normalized().
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    // Degrees; rotation about z first, then x, then y.
    static Quaternion euler(float xDeg, float yDeg, float zDeg);
    static Quaternion euler(Vector3 deg) { return euler(deg.x, deg.y, deg.z); }
    // A rotation whose forward (+z) looks along `forward` with `up` as near as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion slerp(Quaternion a, Quaternion b, float t);

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    // This is the conjugate, which equals the inverse only for a unit quaternion.
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;

    // Composes so that (a * b) * v equals a * (b * v): b turns the vector first. Swapping the
    // operands generally gives a different rotation.
    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y,
                w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w,
                w * o.w - x * o.x - y * o.y - z * o.z};
    }
    // Rotates v without building a matrix, for unit length only. Turning (0, 0, 1) by 90 degrees
    // about y: t is (1.414, 0, 0), t * w adds (1, 0, 0), and cross(u, t) adds (0, 0, -1), leaving
    // (1, 0, 0).
    Vector3 operator*(Vector3 v) const {
        const Vector3 u{x, y, z};
        const Vector3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    // q and -q compare unequal although they are the same rotation; angleBetween() sees them as 0
    // degrees apart.
    bool operator==(const Quaternion&) const = default;
};

float angleBetween(Quaternion a, Quaternion b);  // degrees

// Column-major 4x4 matrix (m[col*4 + row]), as OpenGL takes it.
struct Matrix4x4 {
    // Starting as the identity matters to the builders: trs() and orthographic() write only the
    // entries that differ in place, while perspective() has to clear it first.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 trs(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 orthographic(float left, float right, float bottom, float top, float zNear, float zFar);

    // Arguments are row then column, though storage runs down the columns: at(0, 3) is m[12], the
    // x translation. Indices aren't checked and must be 0..3.
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 multiplyPoint(Vector3 p) const;
    Vector3 multiplyVector(Vector3 v) const;
    Matrix4x4 inverse() const;
    Vector3 translation() const { return {m[12], m[13], m[14]}; }
};

// Channels are plain floats that no operator clamps, so sums and products can leave 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha along with the colour channels, which lerp() relies on; dimming a colour this
    // way also makes it more transparent.
    Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    bool operator==(const Color&) const = default;
    // a * -1 stands in for subtraction, as the type has no minus operator. t isn't clamped.
    static Color lerp(Color a, Color b, float t) { return a + (b + a * -1.0f) * t; }
    static Color fromHex(unsigned rgb, float alpha = 1);

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

}  // namespace engine
