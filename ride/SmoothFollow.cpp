/*
 * Eases yaw and height separately, rebuilds the position from them around the target, then turns
 * to face it.
 */
#include "ride/SmoothFollow.h"

#include "engine/core/ClassState.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

using namespace engine;

Ref<SmoothFollow> SmoothFollow::instace;
static const engine::ClassSlot instaceSlot("SmoothFollow::instace", SmoothFollow::instace);

void SmoothFollow::LateUpdate() {
    if (!target) return;
    const float dt = Time::deltaTime();
    const float wantedYaw = target->eulerAngles().y - pos;
    const float wantedHeight = target->position().y + height;
    float yaw = transform()->eulerAngles().y;
    float h = transform()->position().y;
    yaw = Mathf::lerpAngle(yaw, wantedYaw, rotationDamping * dt);  // the short way round
    // Damping 2 over 0.02 s closes 4% of the height gap; the clamp stops a long frame at the
    // wanted height.
    h = h + (wantedHeight - h) * Mathf::clamp01(heightDamping * dt);
    Vector3 p = target->position() - (Quaternion::euler(0, yaw, 0) * Vector3::forward()) * distance;
    // Overwrites the target's own height, which the offset carried in. This must precede lookAt,
    // which aims from the final position.
    p.y = h;
    transform()->setPosition(p);
    transform()->lookAt(target.get());
}
