/*
 * Moves its object toward the chosen view a little each frame. Update() picks the view and
 * LateUpdate() glides there, so a key press takes effect in the same frame.
 */
#include "ride/ChangePos.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

using namespace engine;

void ChangePos::Start() {
    if (currentView) currentView->setPosition(transform()->position());
}

void ChangePos::Update() {
    static constexpr KeyCode kKeys[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4,
                                        KeyCode::Alpha5};
    for (int i = 0; i < 5; ++i)  // the highest number pressed wins
        if (CrossPlatformInput::getKeyDown(kKeys[i]) && i < static_cast<int>(views.size())) currentView = views[i];
}

void ChangePos::LateUpdate() {
    if (!currentView) return;
    // The share of the remaining way covered this frame: 0.02 at speed 1 and 0.02 s. The clamp
    // stops a long frame from overshooting the view.
    const float f = Mathf::clamp01(Time::deltaTime() * transitionSpeed);
    const Vector3 p = transform()->position();
    transform()->setPosition(p + (currentView->position() - p) * f);
    const Vector3 own = transform()->eulerAngles();
    const Vector3 goal = currentView->eulerAngles();
    transform()->setEulerAngles({Mathf::lerpAngle(own.x, goal.x, f),
                                 Mathf::lerpAngle(own.y, goal.y, f),
                                 Mathf::lerpAngle(own.z, goal.z, f)});
}
