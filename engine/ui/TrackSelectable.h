#pragma once
// TrackSelectable: the base of Slider and Scrollbar, a pressable widget with one value along
// a track, set by code or by the finger, that lays its parts out for the value and tells
// onValueChanged when it changes. Both drag at once, without a threshold.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class TrackSelectable : public Selectable, public LayoutDriver {
public:
    UiDirection direction = UiDirection::LeftToRight;
    UiEvent<float> onValueChanged;

    // The stored value as the widget's current limits allow it.
    float value() const { return clampValue(value_); }
    // Clamped by the widget's rule; notifies onValueChanged when the value changes.
    void setValue(float v) { set(v, true); }
    void setValueWithoutNotify(float v) { set(v, false); }

    bool handlesDrag() const override { return true; }
    bool dragsAtOnce() const override { return true; }

protected:
    virtual float clampValue(float v) const = 0;

private:
    void set(float v, bool notify) {
        const float before = value();
        value_ = clampValue(v);
        updateLayout();
        if (notify && value_ != before) onValueChanged.invoke(value_);
    }

    float value_ = 0;
};

}  // namespace engine
