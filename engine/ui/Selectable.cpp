/*
 * Counts the pointers inside and pressing the widget, and derives its visual state from those
 * counts whenever asked. applyTint then writes the matching colour to the target graphic, so
 * changes to interactable or the colours show at its next call.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace engine {

Color ColorBlock::forState(SelectionState s) const {
    Color c = normalColor;
    switch (s) {
        case SelectionState::Normal: c = normalColor; break;
        case SelectionState::Highlighted: c = highlightedColor; break;
        case SelectionState::Pressed: c = pressedColor; break;
        case SelectionState::Disabled: c = disabledColor; break;
    }
    return c * colorMultiplier;
}

Graphic* Selectable::target() const { return targetGraphic ? targetGraphic.get() : getComponent<Graphic>(); }

SelectionState Selectable::state() const {
    // The order sets the priority: disabled hides any pointer state, and a press shows only while
    // a pointer is inside, so sliding off drops the pressed look.
    if (!isInteractable()) return SelectionState::Disabled;
    if (isPointerDown() && isPointerInside()) return SelectionState::Pressed;
    if (isPointerInside()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::applyTint() {
    Graphic* g = target();
    if (!g) return;
    // Without a colour transition the tint is reset to white, replacing any earlier state colour.
    g->tint = transition == Transition::ColorTint ? colors.forState(state()) : Color::white();
}

void Selectable::Awake() { ensureRectTransform(gameObject()); }

void Selectable::OnDisable() {
    // Clearing the counts keeps a disabled widget from waking up pressed; an exit or release
    // arriving later is absorbed by the checks against zero below.
    pointersInside_ = 0;
    pointersDown_ = 0;
}

void Selectable::onPointerExit(const PointerEventData&) {
    if (pointersInside_ > 0) --pointersInside_;
}

void Selectable::onPointerUp(const PointerEventData&) {
    if (pointersDown_ > 0) --pointersDown_;
}

}  // namespace engine
