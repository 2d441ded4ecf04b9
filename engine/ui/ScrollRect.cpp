/*
 * Scrolls by shifting the content's anchoredPosition; the scroll position itself is not stored but
 * measured again from the window bounds of content and view. Drags pass through moveContent, which
 * shifts first and clamps afterwards with setAxis. The layout pass then reconciles each enabled
 * axis with its bar, using the last agreed bar value to tell which side moved. Setting a
 * normalised position directly does not raise onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace engine {

namespace {
float lo(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float len(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
}  // namespace

const RectTransform* ScrollRect::viewRect() const {
    return viewport ? viewport.get() : getComponent<RectTransform>();
}

Vector2 ScrollRect::normalizedPosition() const {
    const RectTransform* view = viewRect();
    if (!content || !view) return {0, 0};
    const Rect v = view->screenRect(), c = content->screenRect();
    float out[2] = {0, 0};
    for (int axis = 0; axis < 2; ++axis) {
        const float hidden = len(c, axis) - len(v, axis);
        // A view from 0 to 200 over content 500 long that starts at -75 hides 300 pixels, and 75 /
        // 300 gives 0.25. Up to half a pixel of excess counts as nothing to scroll and reads 0,
        // which also avoids dividing by zero.
        if (hidden > 0.5f) out[axis] = Mathf::clamp01((lo(v, axis) - lo(c, axis)) / hidden);
    }
    return {out[0], out[1]};
}

void ScrollRect::setAxis(int axis, float t) {
    const RectTransform* view = viewRect();
    if (!content || !view) return;
    const Rect v = view->screenRect(), c = content->screenRect();
    const float hidden = std::max(0.0f, len(c, axis) - len(v, axis));
    // Content shorter than the view has nothing hidden, so it is aligned with the view's left or
    // bottom edge for any t.
    const float wanted = lo(v, axis) - Mathf::clamp01(t) * hidden;
    Vector2 shift{0, 0};
    (axis == 0 ? shift.x : shift.y) = wanted - lo(c, axis);
    RectTransform* parent = content->parentRect();
    // The shift is in window pixels while anchoredPosition is in the parent's layout units, so it
    // is divided by the parent's scale.
    const float scale = parent ? parent->layout().toScreen.uniformScale() : 1;
    if (scale <= 0) return;
    content->anchoredPosition = content->anchoredPosition + shift * (1 / scale);
}

void ScrollRect::setNormalizedPosition(Vector2 p) {
    setAxis(0, p.x);
    setAxis(1, p.y);
}
void ScrollRect::setHorizontalNormalizedPosition(float x) { setAxis(0, x); }
void ScrollRect::setVerticalNormalizedPosition(float y) { setAxis(1, y); }

void ScrollRect::moveContent(Vector2 pixels) {
    if (!content) return;
    const Vector2 before = normalizedPosition();
    RectTransform* parent = content->parentRect();
    const float scale = parent ? parent->layout().toScreen.uniformScale() : 1;
    if (scale <= 0) return;
    content->anchoredPosition = content->anchoredPosition + Vector2{horizontal ? pixels.x : 0, vertical ? pixels.y : 0} * (1 / scale);
    // Clamp by re-applying the (clamped) normalised position of each scrollable axis.
    const Vector2 now = normalizedPosition();
    // If a drag leaves the content's left edge 30 pixels inside the view, the position reads 0 and
    // this call moves the edge back to the view's edge.
    if (horizontal) setAxis(0, now.x);
    if (vertical) setAxis(1, now.y);
    const Vector2 after = normalizedPosition();
    // Dragging on against an end changes nothing after clamping, so listeners are not called.
    if (!(after == before)) onValueChanged.invoke(after);
}

void ScrollRect::onDrag(const PointerEventData& e) { moveContent(e.delta); }

void ScrollRect::syncScrollbar(Scrollbar* bar, int axis, float& applied) {
    if (!bar) return;
    const RectTransform* view = viewRect();
    if (content && view) {
        const float c = len(content->screenRect(), axis), v = len(view->screenRect(), axis);
        // The handle shows the visible share: a view of 200 over content of 500 gives 0.4. Content
        // of zero length gets a full-length handle.
        bar->size = c > 0 ? Mathf::clamp01(v / c) : 1;
    }
    // applied starts at -1, so the first pass skips this branch and the content sets the bar.
    // Later, a moved bar wins over content that moved since the last pass.
    if (bar->value() != applied && applied >= 0) {
        // The bar was moved (by the player or by code): the content follows.
        setAxis(axis, bar->value());
        applied = bar->value();
        onValueChanged.invoke(normalizedPosition());
        return;
    }
    const float t = axis == 0 ? normalizedPosition().x : normalizedPosition().y;
    bar->setValueWithoutNotify(t);
    // Read back instead of copying t: if the bar stores a rounded value, t would differ from it in
    // the next pass and look like a bar movement.
    applied = bar->value();
}

void ScrollRect::updateLayout() {
    if (horizontal) syncScrollbar(horizontalScrollbar.get(), 0, appliedH_);
    if (vertical) syncScrollbar(verticalScrollbar.get(), 1, appliedV_);
}

}  // namespace engine
