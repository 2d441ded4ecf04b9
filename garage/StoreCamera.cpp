/*
 * Eases the camera each frame toward one target pose, picked by isMove and the current upgrade
 * category. Position and rotation move by the same weight.
 */
#include "garage/StoreCamera.h"

#include "engine/core/ClassState.h"
#include "engine/core/Time.h"
#include "garage/BIkeUpgradeUI.h"
#include "garage/GarageWidgets.h"

using namespace engine;

static const engine::ClassSlot isMoveSlot("StoreCamera::isMove", StoreCamera::isMove);

void StoreCamera::Update() {
    Transform* target = origionalCamPos.get();
    if (isMove) {
        const int category = BIkeUpgradeUI::upgradeType;
        // A category with no close-up pose gives no target, and the camera then stays where it is.
        target = category >= 0 && category < static_cast<int>(camTrans.size()) ? camTrans[category].get() : nullptr;
    }
    if (!target) return;
    // At speed 2 a 0.02 s frame covers 0.04 of what is left, so the glide slows as it nears; a
    // frame of 0.5 s or more lands on the target.
    const float t = garage::glideWeight(camSpeed, Time::deltaTime());
    Transform* self = transform();
    const Vector3 p = self->position();
    self->setPositionAndRotation(p + (target->position() - p) * t, nlerp(self->rotation(), target->rotation(), t));
}

Quaternion StoreCamera::nlerp(Quaternion a, Quaternion b, float t) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = dot < 0 ? -1.0f : 1.0f;  // q and -q are one orientation: take the nearer
    const Quaternion q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                       a.w + (s * b.w - a.w) * t};
    // Blending shortens the quaternion (to about 0.92 halfway between orientations 90 degrees
    // apart), so it is scaled back to unit length.
    return q.normalized();
}
