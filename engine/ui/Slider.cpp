/*
 * Converts between a value in the slider's range and a 0..1 fraction of its track. Presses and
 * drags both go through dragTo, which finds the fraction under the pointer and sets the value;
 * layout turns the value back into anchors for fill and handle.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

float Slider::clampValue(float v) const {
    // The limits may be given in reverse, so they are sorted before clamping.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (Mathf::approximately(minValue, maxValue)) return 0;
    // A reversed range works too: from 10 to 0, value 7 gives -3 / -10 = 0.3.
    return Mathf::clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t) { setValue(Mathf::lerpUnclamped(minValue, maxValue, Mathf::clamp01(t))); }

void Slider::updateLayout() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) setAnchorsAlong(*fill, direction, 0, t);
    // Both anchors meet at t, so the handle's length comes from its sizeDelta alone.
    if (RectTransform* handle = handleRect.get()) setAnchorsAlong(*handle, direction, t, t);
}

void Slider::dragTo(Vector2 screenPoint) {
    if (!isInteractable()) return;
    // The track is the rectangle the handle (or the fill) moves in.
    const RectTransform* track = handleRect ? handleRect->parentRect() : fillRect ? fillRect->parentRect() : nullptr;
    if (!track) track = rectTransform();
    float t = 0;
    if (track && fractionAlong(*track, direction, screenPoint, t)) setNormalizedValue(t);
}

void Slider::onPointerDown(const PointerEventData& e) {
    // The press is counted even when the slider is not interactable, so that the matching release
    // balances it.
    Selectable::onPointerDown(e);
    dragTo(e.position);
}

void Slider::onDrag(const PointerEventData& e) { dragTo(e.position); }

}  // namespace engine
