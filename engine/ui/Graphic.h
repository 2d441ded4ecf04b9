#pragma once
// Graphic: a UI component that draws into its RectTransform's rectangle (Image, Text).
// It is also what pointer presses hit: a press goes to the topmost active graphic with
// raycastTarget under the pointer, and from there to the nearest handler at or above it.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class UiSystem;

// Emits one graphic's triangles: local points (layout units, relative to the pivot) are
// mapped to window pixels and clipped to the enclosing RectMask.
class UiPainter {
public:
    UiPainter(UiDrawList& list, const RectTransform::Layout& layout, Rect clip, UiSystem& ui)
        : list_(list), layout_(layout), clip_(clip), ui_(ui) {}

    const Rect& rect() const { return layout_.rect; }
    const Affine2D& toScreen() const { return layout_.toScreen; }
    float pixelScale() const { return layout_.toScreen.uniformScale(); }
    UiSystem& ui() const { return ui_; }

    void quad(Rect local, Rect uv, const Texture* texture, Color color);
    // As quad, with the corner put on a whole window pixel when the rectangle is not rotated
    // (text glyphs stay sharp).
    void snappedQuad(Rect local, Rect uv, const Texture* texture, Color color);
    void triangle(Vector2 a, Vector2 b, Vector2 c, Vector2 uvA, Vector2 uvB, Vector2 uvC, const Texture* texture,
                  Color color);

private:
    UiDrawList& list_;
    const RectTransform::Layout& layout_;
    Rect clip_;
    UiSystem& ui_;
};

class Graphic : public Component {
public:
    Color color = Color::white();
    // Takes pointer presses (and blocks them from whatever lies below).
    bool raycastTarget = true;
    // The state colour a Selectable lays over this graphic (normal, hover, pressed, disabled);
    // the UI sets it every frame. The drawn colour is color × tint.
    Color tint = Color::white();

    RectTransform* rectTransform() const { return getComponent<RectTransform>(); }
    Color drawColor() const { return color * tint; }

    void Awake() override;
    // Emits this graphic's geometry.
    virtual void populate(UiPainter& painter) = 0;
};

}  // namespace engine
