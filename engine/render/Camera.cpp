/*
 * Places a camera in the world and converts between world points, viewport positions, pixels and
 * rays. A world point goes through worldToCameraMatrix(), projectionMatrix() and a divide by w to
 * become a viewport point, which worldToScreenPoint() scales to pixels; the ray methods go back
 * the other way from the same lens settings. Screen size and the camera list both live in
 * RenderSystem, and OnEnable() and OnDisable() add and remove a camera there, so main() and
 * allCameras() see enabled cameras.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
struct Clip {
    float x, y, z, w;
};
// Keeps w instead of dividing by it, so the caller can guard the divide.
Clip toClip(const Matrix4x4& m, Vector3 p) {
    return {m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3),
            m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3),
            m.at(2, 0) * p.x + m.at(2, 1) * p.y + m.at(2, 2) * p.z + m.at(2, 3),
            m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3)};
}
}  // namespace

Camera* Camera::main() {
    if (!Engine::exists()) return nullptr;
    const auto& cams = Engine::current().subsystem<RenderSystem>().cameras();
    // With several tagged cameras the first in the list wins.
    for (Camera* c : cams)
        if (c->compareTag(kMainCameraTag)) return c;
    return cams.empty() ? nullptr : cams.front();
}

std::vector<Camera*> Camera::allCameras() {
    if (!Engine::exists()) return {};
    return Engine::current().subsystem<RenderSystem>().cameras();
}

float Camera::aspect() const {
    auto& rs = Engine::current().subsystem<RenderSystem>();
    const int h = rs.screenHeight();
    return h > 0 ? static_cast<float>(rs.screenWidth()) / static_cast<float>(h) : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // The camera's pose without scale: a scaled parent must not squash the view.
    return Matrix4x4::trs(transform()->position(), transform()->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix(float aspectRatio) const {
    Matrix4x4 p;
    for (float& v : p.m) v = 0;
    const float n = near_, f = far_;
    // Here w stays 1, so size on screen does not change with distance.
    if (orthographic_) {
        const float h = orthographicSize_, w = orthographicSize_ * aspectRatio;
        p.at(0, 0) = 1 / w;
        p.at(1, 1) = 1 / h;
        p.at(2, 2) = 2 / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
        p.at(3, 3) = 1;
        return p;
    }
    // At 60 degrees t is 1 / tan(30) = 1.732, so a point 1 m ahead and 0.577 m up lands on the top
    // edge.
    const float t = 1.0f / std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    p.at(0, 0) = t / aspectRatio;
    p.at(1, 1) = t;
    p.at(2, 2) = (f + n) / (f - n);
    // At z = n the two depth terms add up to -n, and dividing by w = n gives -1; at z = f they
    // give f / f = 1.
    p.at(2, 3) = -2 * f * n / (f - n);
    p.at(3, 2) = 1;  // w = distance in front
    return p;
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Vector3 local = worldToCameraMatrix().multiplyPoint(world);
    const Clip c = toClip(projectionMatrix(aspect()), local);
    const float w = std::fabs(c.w) > 1e-12f ? c.w : 1e-12f;
    return {c.x / w * 0.5f + 0.5f, c.y / w * 0.5f + 0.5f, local.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    const Vector3 v = worldToViewportPoint(world);
    auto& rs = Engine::current().subsystem<RenderSystem>();
    return {v.x * static_cast<float>(rs.screenWidth()), v.y * static_cast<float>(rs.screenHeight()), v.z};
}

CameraRay Camera::viewportPointToRay(Vector2 viewport) const {
    const float nx = viewport.x * 2 - 1, ny = viewport.y * 2 - 1;
    const Transform* t = transform();
    const Quaternion rot = t->rotation();
    const float a = aspect();
    if (orthographic_) {
        // Parallel rays: the viewport point shifts the origin across the near plane and the
        // direction stays the same.
        const Vector3 offset{nx * orthographicSize_ * a, ny * orthographicSize_, near_};
        return {t->position() + rot * offset, (rot * Vector3::forward()).normalized()};
    }
    const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    // With z = 1, scaling by near_ puts the origin exactly on the near plane.
    const Vector3 local{nx * tanHalf * a, ny * tanHalf, 1};
    return {t->position() + rot * (local * near_), (rot * local).normalized()};
}

CameraRay Camera::screenPointToRay(Vector2 pixels) const {
    auto& rs = Engine::current().subsystem<RenderSystem>();
    const float w = static_cast<float>(std::max(1, rs.screenWidth()));
    const float h = static_cast<float>(std::max(1, rs.screenHeight()));
    return viewportPointToRay({pixels.x / w, pixels.y / h});
}

void Camera::OnEnable() { Engine::current().subsystem<RenderSystem>().add(this); }
void Camera::OnDisable() { Engine::current().subsystem<RenderSystem>().remove(this); }

}  // namespace engine
