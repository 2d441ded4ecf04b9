#pragma once
// RectTransform: the rectangle of a UI object, laid out inside its parent's rectangle.
//
// Every UI object carries one beside its Transform. Its rectangle is placed by anchors
// (fractions of the parent's rectangle, 0..1 from the bottom-left), a pivot (the fraction of
// its own rectangle that sits at its position), the anchored position (pivot offset from the
// anchor reference point) and the size delta (size beyond the distance between the anchors),
// all in layout units: pixels of the canvas's reference resolution (see Canvas).
// The Transform's local scale (x, y) and its rotation about z turn the rectangle about its
// pivot, children included; the Transform's local position is not read for UI objects —
// anchoredPosition is the position.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"
#include "engine/ui/Affine2D.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // Where a rectangle ends up: its own rectangle (relative to its pivot, layout units) and
    // the map from that space to window pixels (origin bottom-left).
    struct Layout {
        Affine2D toScreen;
        Rect rect;
    };

    // ---- placement helpers ----
    void setAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors at one point of the parent (e.g. {1, 1} for the top-right corner); the pivot goes there too.
    void anchorAt(Vector2 point) {
        anchorMin = anchorMax = pivot = point;
    }
    // Fills the parent, inset by the given margins (layout units).
    void stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Lower-left and upper-right corners relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void setOffsetMin(Vector2 v);
    void setOffsetMax(Vector2 v);

    // ---- layout (computed on demand from the current fields and window size) ----
    Layout layout() const;
    // This rectangle placed inside a parent layout; the UI system uses it walking down a tree.
    Layout layoutIn(const Layout& parent) const;
    // Own rectangle relative to the pivot, layout units.
    Rect rect() const { return layout().rect; }
    Vector2 size() const {
        const Rect r = rect();
        return {r.width, r.height};
    }
    // Bounds in window pixels, origin bottom-left.
    Rect screenRect() const;
    Vector2 screenCenter() const;
    bool containsScreenPoint(Vector2 screenPoint) const;
    // A window point in this rectangle's own space (relative to the pivot).
    Vector2 screenToLocal(Vector2 screenPoint) const;

    // The canvas this rectangle is drawn on (the topmost Canvas above it), or nullptr.
    Canvas* canvas() const;
    // The RectTransform of the nearest ancestor that has one, or nullptr.
    RectTransform* parentRect() const;

private:
    friend class UiSystem;
    bool warnedLocalPosition_ = false;
};

// The window-pixel bounds of a layout's rectangle.
Rect screenBounds(const RectTransform::Layout& layout);
// The object's RectTransform, added if it has none (UI components call it when they wake).
RectTransform* ensureRectTransform(GameObject* object);

}  // namespace engine
