#pragma once
// Scrollbar: a handle of `size` (a fraction of the track) at `value` (0..1) along the track,
// dragged by the player or moved by code; a scroll view follows it. For LeftToRight, value 0
// puts the handle at the left end, 1 at the right end.
#include "engine/ui/TrackSelectable.h"

namespace engine {

class Scrollbar : public TrackSelectable {
public:
    Ref<RectTransform> handleRect;
    float size = 0.2f;        // handle length / track length, 0..1
    int numberOfSteps = 0;    // > 1: the value snaps to that many positions

    void updateLayout() override;
    void onPointerDown(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;

protected:
    // Within 0..1, snapped to the steps.
    float clampValue(float v) const override;

private:
    // The pointer's place along the track, 0..1 of its length from the direction's start.
    bool along(Vector2 screenPoint, float& t) const;

    float grab_ = 0.5f;  // where on the handle the pointer holds it, 0..1 of the handle
};

}  // namespace engine
