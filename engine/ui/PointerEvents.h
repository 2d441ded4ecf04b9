#pragma once
// Pointer events: what the UI system tells the widget under a finger or the mouse.
//
// A component that wants them implements PointerHandler beside Component (Button, Slider,
// Scrollbar, InputField and ScrollRect do; so can a game's on-screen riding control). A press
// goes to the topmost raycast-target graphic under the pointer, then up the hierarchy to the
// nearest active, enabled handler that takes presses; drags go to the nearest one that takes
// drags. A click is a press and a release over the same handler, without a drag in between.
#include "engine/core/MathTypes.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;       // the touch's finger id; UiSystem::kMousePointer for the hovering mouse
    Vector2 position;        // window pixels, origin bottom-left
    Vector2 delta;           // since the last event of this pointer
    Vector2 pressPosition;   // where the press began
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual void onPointerEnter(const PointerEventData&) {}
    virtual void onPointerExit(const PointerEventData&) {}
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {}
    virtual void onBeginDrag(const PointerEventData&) {}
    virtual void onDrag(const PointerEventData&) {}
    virtual void onEndDrag(const PointerEventData&) {}

    // Whether presses (down, up, click, enter, exit) stop here rather than at a handler above.
    virtual bool handlesPress() const { return true; }
    // Whether drags stop here. A drag begins once the pointer has moved kDragThreshold
    // pixels, or at the press for handlers that drag at once (slider handles).
    virtual bool handlesDrag() const { return false; }
    virtual bool dragsAtOnce() const { return false; }
};

// Components that place or fill their descendants from their own state (a slider's fill,
// a scroll view's content); the UI calls them before laying out the tree below them.
class LayoutDriver {
public:
    virtual ~LayoutDriver() = default;
    virtual void updateLayout() = 0;
};

}  // namespace engine
