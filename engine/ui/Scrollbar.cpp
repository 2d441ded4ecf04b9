/*
 * Converts between a value and a handle that takes up part of the track, so the value spans only
 * the remaining 1 - size. Layout turns the value into handle anchors, and dragging does the
 * reverse. A press must set grab_ before it calls onDrag, which subtracts that hold point.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

float Scrollbar::clampValue(float v) const {
    v = Mathf::clamp01(v);
    // Five steps leave four gaps: 0.6 * 4 = 2.4 rounds to 2, giving 0.5.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return v;
}

void Scrollbar::updateLayout() {
    RectTransform* handle = handleRect.get();
    if (!handle) return;
    const float s = Mathf::clamp01(size);
    const float start = value() * (1 - s);
    setAnchorsAlong(*handle, direction, start, start + s);
}

bool Scrollbar::along(Vector2 screenPoint, float& t) const {
    const RectTransform* track = handleRect ? handleRect->parentRect() : nullptr;
    if (!track) track = rectTransform();
    return track && fractionAlong(*track, direction, screenPoint, t);
}

void Scrollbar::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    float t = 0;
    if (!along(e.position, t)) return;
    // Pressing the handle holds it where it was touched; pressing the track brings its middle there.
    const float s = Mathf::clamp01(size);
    const float start = value() * (1 - s);
    // With size 0.2 and value 0.5 the handle covers 0.4 to 0.6. A press at 0.45 stores 0.25, and
    // onDrag then computes (0.45 - 0.05) / 0.8 = 0.5, so the handle does not jump.
    grab_ = (s > 0 && t >= start && t <= start + s) ? (t - start) / s : 0.5f;
    onDrag(e);
}

void Scrollbar::onDrag(const PointerEventData& e) {
    if (!isInteractable()) return;
    float t = 0;
    const float s = Mathf::clamp01(size);
    // A full-length handle has no room to move, and 1 - s would be a zero divisor.
    if (s >= 1 || !along(e.position, t)) return;
    setValue((t - grab_ * s) / (1 - s));
}

}  // namespace engine
