#include "engine/input/AxisTouchButton.h"

#include "engine/input/InputSystem.h"

namespace engine {

void AxisTouchButton::onPointerDown(const PointerEventData&) {
    held_ = true;
    CrossPlatformInput::setAxis(axis, value);
}

void AxisTouchButton::onPointerUp(const PointerEventData&) { release(); }

void AxisTouchButton::OnDisable() { release(); }

void AxisTouchButton::release() {
    if (!held_) return;
    held_ = false;
    CrossPlatformInput::setAxisZero(axis);
}

}  // namespace engine
