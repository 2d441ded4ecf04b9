#pragma once
// The direction a slider's value or a scroll bar's handle grows along its track.
#include "engine/ui/RectTransform.h"

namespace engine {

enum class UiDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline bool isHorizontal(UiDirection d) { return d == UiDirection::LeftToRight || d == UiDirection::RightToLeft; }
inline bool isReversed(UiDirection d) { return d == UiDirection::RightToLeft || d == UiDirection::TopToBottom; }

// Anchors spanning [from, to] (fractions along the direction) across the whole other axis.
inline void setAnchorsAlong(RectTransform& rt, UiDirection d, float from, float to) {
    if (isReversed(d)) {
        const float f = 1 - to;
        to = 1 - from;
        from = f;
    }
    if (isHorizontal(d))
        rt.setAnchors({from, 0}, {to, 1});
    else
        rt.setAnchors({0, from}, {1, to});
}

// Where a window point lies along a track, as a fraction of its length from the start of the
// direction (not clamped). False when the track has no length.
inline bool fractionAlong(const RectTransform& track, UiDirection d, Vector2 screenPoint, float& fraction) {
    const RectTransform::Layout l = track.layout();
    const Vector2 p = l.toScreen.inverse().apply(screenPoint);
    const float length = isHorizontal(d) ? l.rect.width : l.rect.height;
    if (length <= 0) return false;
    fraction = isHorizontal(d) ? (p.x - l.rect.x) / length : (p.y - l.rect.y) / length;
    if (isReversed(d)) fraction = 1 - fraction;
    return true;
}

}  // namespace engine
