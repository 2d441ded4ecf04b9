#pragma once
// Slider: a value between minValue and maxValue, shown by a fill rectangle (stretched from
// the start edge to the value) and/or a handle (placed at the value), and set by pressing
// and dragging along it. A progress bar is a slider that is not interactable.
//
// The slider drives the anchors of fillRect and handleRect; they should sit in a rectangle
// spanning the track (their parents), with offsets 0 for the fill and a size for the handle.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Slider : public Selectable, public LayoutDriver {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiDirection direction = UiDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const;
    // Clamps (and rounds for wholeNumbers); notifies onValueChanged when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // Places the fill and the handle for the current value.
    void updateLayout() override;

    bool handlesDrag() const override { return true; }
    bool dragsAtOnce() const override { return true; }
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

private:
    float clampValue(float v) const;
    void dragTo(Vector2 screenPoint);
    void set(float v, bool notify);

    float value_ = 0;
};

}  // namespace engine
