#pragma once
// Selectable: the base of the widgets a player presses (Button, Slider, Scrollbar,
// InputField). It tracks the pointer state and tints its target graphic for it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
enum class Transition { None, ColorTint };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;

    Color forState(SelectionState s) const;
};

class Selectable : public Component, public PointerHandler {
public:
    // A non-interactable widget still takes presses that land on it (nothing below gets
    // them) but does nothing with them, and shows the disabled tint.
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic tinted for the state; when unset, the Graphic on this object.
    Ref<Graphic> targetGraphic;

    Graphic* target() const;
    RectTransform* rectTransform() const { return getComponent<RectTransform>(); }
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    SelectionState state() const;
    bool isPointerInside() const { return pointersInside_ > 0; }
    bool isPointerDown() const { return pointersDown_ > 0; }
    // Writes the state's tint into the target graphic; the UI calls it every frame.
    void applyTint();

    void Awake() override;
    void OnDisable() override;

    void onPointerEnter(const PointerEventData&) override { ++pointersInside_; }
    void onPointerExit(const PointerEventData&) override;
    void onPointerDown(const PointerEventData&) override { ++pointersDown_; }
    void onPointerUp(const PointerEventData&) override;

private:
    int pointersInside_ = 0;
    int pointersDown_ = 0;
};

}  // namespace engine
