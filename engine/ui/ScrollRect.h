#pragma once
// ScrollRect: a scroll view. Its content rectangle moves inside the viewport when the player
// drags anywhere over it (also starting on a button inside: past the drag threshold the
// drag scrolls and the button's press is let go), and follows its scroll bars both ways.
// Movement is clamped to the content's extent; there is no inertia or elastic overshoot.
// Give the viewport a RectMask to clip the content.
//
// normalizedPosition: x 0 shows the content's left end, 1 its right end; y 0 its bottom,
// 1 its top (a vertical scroll bar BottomToTop at 1 shows the top of a list).
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component, public PointerHandler, public LayoutDriver {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  // unset: this object's rectangle
    bool horizontal = true;
    bool vertical = true;
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    UiEvent<Vector2> onValueChanged;

    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void setHorizontalNormalizedPosition(float x);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void setVerticalNormalizedPosition(float y);

    // Follows a scroll bar moved since the last frame, otherwise sets the bars from the content.
    void updateLayout() override;

    bool handlesPress() const override { return false; }
    bool handlesDrag() const override { return true; }
    void onDrag(const PointerEventData& e) override;

private:
    const RectTransform* viewRect() const;
    // Moves the content by a window-pixel offset, clamped to its extent.
    void moveContent(Vector2 pixels);
    void setAxis(int axis, float t);
    void syncScrollbar(Scrollbar* bar, int axis, float& applied);

    float appliedH_ = -1, appliedV_ = -1;  // the bar values last applied or written
};

}  // namespace engine
