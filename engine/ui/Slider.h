#pragma once
// Slider: a value between minValue and maxValue, shown by a fill rectangle (stretched from
// the start edge to the value) and/or a handle (placed at the value), and set by pressing
// and dragging along it. A progress bar is a slider that is not interactable.
//
// The slider drives the anchors of fillRect and handleRect; they should sit in a rectangle
// spanning the track (their parents), with offsets 0 for the fill and a size for the handle.
#include "engine/ui/TrackSelectable.h"

namespace engine {

class Slider : public TrackSelectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;  // values round to whole numbers

    // value() in 0..1 of [minValue, maxValue].
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // Places the fill and the handle for the current value.
    void updateLayout() override;

    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

protected:
    // Within [minValue, maxValue], rounded for wholeNumbers.
    float clampValue(float v) const override;

private:
    void dragTo(Vector2 screenPoint);
};

}  // namespace engine
