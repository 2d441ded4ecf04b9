#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::value() const { return clampValue(value_); }
void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

void Slider::set(float v, bool notify) {
    const float before = value();
    value_ = clampValue(v);
    updateLayout();
    if (notify && value_ != before) onValueChanged.invoke(value_);
}

float Slider::normalizedValue() const {
    if (Mathf::approximately(minValue, maxValue)) return 0;
    return Mathf::clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(Mathf::lerpUnclamped(minValue, maxValue, Mathf::clamp01(t))); }

bool Slider::horizontal() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::updateLayout() {
    const float t = normalizedValue();
    const int axis = horizontal() ? 0 : 1;
    auto setAxis = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        if (reversed())
            setAxis(lo, 1 - t);
        else
            setAxis(hi, t);
        fill->setAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        const float at = reversed() ? 1 - t : t;
        setAxis(lo, at);
        setAxis(hi, at);
        handle->setAnchors(lo, hi);
    }
}

void Slider::dragTo(Vector2 screenPoint) {
    if (!isInteractable()) return;
    // The track is the rectangle the handle (or the fill) moves in.
    const RectTransform* track = handleRect ? handleRect->parentRect() : fillRect ? fillRect->parentRect() : nullptr;
    if (!track) track = rectTransform();
    if (!track) return;
    const RectTransform::Layout l = track->layout();
    const Vector2 p = l.toScreen.inverse().apply(screenPoint);
    const float length = horizontal() ? l.rect.width : l.rect.height;
    if (length <= 0) return;
    float t = horizontal() ? (p.x - l.rect.x) / length : (p.y - l.rect.y) / length;
    if (reversed()) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    dragTo(e.position);
}

void Slider::onDrag(const PointerEventData& e) { dragTo(e.position); }

}  // namespace engine
