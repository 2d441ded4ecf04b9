/*
 * Holds a virtual axis at this control's value from pointer down until release, which both pointer
 * up and disabling go through, while Update tints the highlight from lit().
 */
#include "engine/input/AxisTouchButton.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

void AxisTouchButton::onPointerDown(const PointerEventData&) {
    held_ = true;
    CrossPlatformInput::setAxis(axis, value);
}

void AxisTouchButton::onPointerUp(const PointerEventData&) { release(); }

bool AxisTouchButton::lit() const {
    const float reading = CrossPlatformInput::getAxisRaw(axis);
    return held_ || (value > 0 && reading > 0) || (value < 0 && reading < 0);
}

void AxisTouchButton::Update() {
    if (Graphic* g = highlight.get()) g->color = lit() ? litColor : normalColor;
}

void AxisTouchButton::OnDisable() { release(); }

void AxisTouchButton::release() {
    // Without this check, disabling an idle control would zero an axis that another control is
    // holding.
    if (!held_) return;
    held_ = false;
    CrossPlatformInput::setAxisZero(axis);
}

}  // namespace engine
