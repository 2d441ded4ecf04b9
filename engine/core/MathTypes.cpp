/*
 * Builds and converts rotations, transforms and projections for the types in MathTypes.h. Degrees
 * are turned into half-angle quaternions, euler() chains three of them, and eulerAngles() undoes
 * that by reading entries of the matching rotation matrix. trs() and the two projection builders
 * fill matrices that operator* chains and multiplyPoint() or multiplyVector() apply. Degenerate
 * input such as a zero-length quaternion, a zero forward vector or a near-singular matrix falls
 * back to the identity.
 */
#include "engine/core/MathTypes.h"

#include <algorithm>

#include "engine/core/Mathf.h"

namespace engine {

// The quaternion holds half the angle because rotating a vector applies it twice, once on each
// side. 90 degrees about y gives sin 45 and cos 45: (0, 0.7071, 0, 0.7071). The axis may have any
// non-zero length.
Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDeg, float yDeg, float zDeg) {
    const Quaternion qx = angleAxis(xDeg, {1, 0, 0});
    const Quaternion qy = angleAxis(yDeg, {0, 1, 0});
    const Quaternion qz = angleAxis(zDeg, {0, 0, 1});
    // The rightmost factor acts first, so this product fixes the z, x, y order that eulerAngles()
    // relies on.
    return qy * qx * qz;
}

Quaternion Quaternion::normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    // A near-zero quaternion has no direction to keep, and dividing by its length would give
    // infinities or NaN.
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

// With R = Ry * Rx * Rz, m12 is -sin x, while m02 and m22 are sin y and cos y, each times cos x,
// and m10 and m11 are sin z and cos z, each times cos x. So x comes from asin and the other two
// from atan2, where cos x cancels. Changing the order in euler() means deriving all of these
// again.
Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries of R = Ry * Rx * Rz.
    const Quaternion q = normalized();
    const float m02 = 2 * (q.x * q.z + q.w * q.y);
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    const float m10 = 2 * (q.x * q.y + q.w * q.z);
    const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float m20 = 2 * (q.x * q.z - q.w * q.y);
    // Rounding can push the entry just past 1, where asin would return NaN.
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    ex = std::asin(sx);
    if (std::fabs(sx) < 0.99999f) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Beyond about 89.7 degrees of pitch cos x is close to zero, so the entries used above
        // carry almost no information. There y and z turn about the same axis, so the whole turn
        // goes into y: euler(90, 30, 10) comes back as about (90, 20, 0), the same rotation.
        ey = std::atan2(-m20, m00);
        ez = 0;
    }
    // asin gives x in -90..90, so after wrapping a pitch of -90 reads as 270.
    return {Mathf::normalizeAngle(ex * Mathf::Rad2Deg), Mathf::normalizeAngle(ey * Mathf::Rad2Deg),
            Mathf::normalizeAngle(ez * Mathf::Rad2Deg)};
}

// Builds an orthonormal right, up, forward basis and converts it to a quaternion. The given up
// only picks the roll: the final up is recomputed so that it is perpendicular to forward.
Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) return identity();
    Vector3 r = cross(up, f);
    // An up parallel to forward leaves the right axis undefined, so another axis stands in.
    // Looking straight up, cross((1,0,0), (0,1,0)) gives (0,0,1) as right.
    if (r.sqrMagnitude() < 1e-12f) r = cross(Vector3{1, 0, 0} == f ? Vector3{0, 1, 0} : Vector3{1, 0, 0}, f);
    r = r.normalized();
    const Vector3 u = cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    Quaternion q;
    const float trace = m00 + m11 + m22;
    // Each branch takes the square root for a component known to be large, with s four times that
    // component, so the divisions stay away from zero. Facing (0,0,-1) with y up gives diagonal
    // -1, 1, -1 and trace -1; the m11 branch gets s = 4 and q = (0,1,0,0), a half turn about y.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

// Expects unit quaternions; t outside 0..1 is clamped to the ends.
Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::clamp01(t);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation, so flipping b when the dot product is negative makes the
    // path take the short way round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) nears zero and the division below would lose
    // precision. A straight blend, normalized again, is practically the same over so small an arc.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float theta = std::acos(d);
    const float sa = std::sin((1 - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float angleBetween(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, keeping the result in 0..180. Identity against
    // a 90 degree turn has d = 0.7071, whose acos is 45 degrees, doubled to 90.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * Mathf::Rad2Deg;
}

// Scales first, then rotates, then translates: each rotation column is multiplied by its own scale
// factor. The bottom row stays 0, 0, 0, 1 from the default matrix.
Matrix4x4 Matrix4x4::trs(Vector3 t, Quaternion r, Vector3 s) {
    const Quaternion q = r.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 out;
    out.at(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    out.at(1, 0) = (2 * (xy + wz)) * s.x;
    out.at(2, 0) = (2 * (xz - wy)) * s.x;
    out.at(0, 1) = (2 * (xy - wz)) * s.y;
    out.at(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    out.at(2, 1) = (2 * (yz + wx)) * s.y;
    out.at(0, 2) = (2 * (xz + wy)) * s.z;
    out.at(1, 2) = (2 * (yz - wx)) * s.z;
    out.at(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    out.at(0, 3) = t.x;
    out.at(1, 3) = t.y;
    out.at(2, 3) = t.z;
    return out;
}

// Maps view depth -zNear to -1 and -zFar to 1 after the divide by w. With near 1 and far 3 the
// depth row is -2 and -3: z = -1 gives -1 over w = 1, z = -3 gives 3 over w = 3. aspect is width
// over height, and the planes must differ.
Matrix4x4 Matrix4x4::perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 out;
    // A new matrix starts as the identity, and a 1 left at (3, 3) would spoil w = -z.
    for (float& v : out.m) v = 0;
    out.at(0, 0) = f / aspect;
    out.at(1, 1) = f;
    out.at(2, 2) = (zFar + zNear) / (zNear - zFar);
    out.at(2, 3) = 2 * zFar * zNear / (zNear - zFar);
    out.at(3, 2) = -1;
    return out;
}

// Maps the box onto -1..1 on each axis, so opposite bounds must differ. With l = 0 and r = 800, x
// is scaled by 0.0025 and shifted by -1, taking 0 to -1 and 800 to 1.
Matrix4x4 Matrix4x4::orthographic(float l, float r, float b, float t, float n, float f) {
    Matrix4x4 out;
    out.at(0, 0) = 2 / (r - l);
    out.at(1, 1) = 2 / (t - b);
    out.at(2, 2) = -2 / (f - n);
    out.at(0, 3) = -(r + l) / (r - l);
    out.at(1, 3) = -(t + b) / (t - b);
    out.at(2, 3) = -(f + n) / (f - n);
    return out;
}

// The product applies o first, then this matrix.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(r, k) * o.at(k, c);
            out.at(r, c) = s;
        }
    return out;
}

// Takes p with w = 1 and ignores the bottom row, so no perspective divide happens; it suits affine
// matrices such as those from trs().
Vector3 Matrix4x4::multiplyPoint(Vector3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

// Leaves out the translation column, as fits directions and offsets.
Vector3 Matrix4x4::multiplyVector(Vector3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z, at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

// Computes the full 4x4 inverse as the matrix of cofactors, already transposed, divided by the
// determinant, so projections can be inverted as well as transforms.
Matrix4x4 Matrix4x4::inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 out;
    // A near-zero determinant returns the identity instead of dividing. Very small scales fall in
    // here too: a uniform scale of 1e-7 has determinant 1e-21.
    if (std::fabs(det) < 1e-20f) return out;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) out.m[i] = inv[i] * det;
    return out;
}

// Reads 0xRRGGBB; bits above the lowest 24 are ignored. 0xff8000 gives red 1, green 128 / 255 =
// 0.502, blue 0.
Color Color::fromHex(unsigned rgb, float alpha) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

}  // namespace engine
