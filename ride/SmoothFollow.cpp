#include "ride/SmoothFollow.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

using namespace engine;

Ref<SmoothFollow> SmoothFollow::instace;

float SmoothFollow::interpolateYaw(float current, float wanted, float t) {
    float d = wanted - current;
    d -= 360.0f * std::floor(d / 360.0f);  // into [0, 360)
    if (d > 180.0f) d -= 360.0f;
    return current + d * Mathf::clamp01(t);
}

void SmoothFollow::LateUpdate() {
    if (!target) return;
    const float dt = Time::deltaTime();
    const float wantedYaw = target->eulerAngles().y - pos;
    const float wantedHeight = target->position().y + height;
    float yaw = transform()->eulerAngles().y;
    float h = transform()->position().y;
    yaw = interpolateYaw(yaw, wantedYaw, rotationDamping * dt);
    h = h + (wantedHeight - h) * Mathf::clamp01(heightDamping * dt);
    Vector3 p = target->position() - (Quaternion::euler(0, yaw, 0) * Vector3::forward()) * distance;
    p.y = h;
    transform()->setPosition(p);
    transform()->lookAt(target.get());
}
