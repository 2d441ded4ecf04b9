/*
 * After each frame's updates, eases position and rotation by the same fraction toward the chosen
 * view; an out-of-range index or empty entry leaves the camera still.
 */
#include "ride/MultiViewCamera.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

using namespace engine;

void MultiViewCamera::LateUpdate() {
    if (viewIndex < 1 || viewIndex > static_cast<int>(views.size())) return;
    const Ref<Transform>& view = views[viewIndex - 1];
    if (!view) return;
    // Speed 2 over a 0.02 s frame gives 0.04 of the remaining way; the clamp keeps a long frame
    // from overshooting.
    const float f = Mathf::clamp01(Time::deltaTime() * transitionSpeed);
    transform()->setPosition(lerp(transform()->position(), view->position(), f));
    transform()->setRotation(Quaternion::slerp(transform()->rotation(), view->rotation(), f));
}
