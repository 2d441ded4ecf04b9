#pragma once
// Canvas: the root of a UI tree, drawn over the 3D scene in window space.
//
// Layout units are pixels of the reference resolution (1920×1080 by default). With
// ScaleWithScreenSize the canvas scales them to the window by
//     scale = 2^lerp(log2(W / refW), log2(H / refH), matchWidthOrHeight),
// so match 0 follows the width, 1 the height and 0.5 (the default) both evenly: a 1280×720
// window gives 2/3, a 1920×1080 one 1, a 2400×1080 phone about 1.12. The canvas's own
// rectangle is the whole window in layout units (W/scale × H/scale).
//
// Canvases draw in ascending sortOrder (the highest is on top and takes pointer presses
// first); equal orders draw in the order they were enabled. A Canvas below another Canvas
// is part of that canvas's tree: only the topmost one scales and sorts.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/RectTransform.h"

namespace engine {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    // Window pixels per layout unit in ConstantPixelSize mode.
    float constantScaleFactor = 1;

    // Window pixels per layout unit for a window of that size / for the current window.
    float scaleFactorFor(Vector2 screen) const;
    float scaleFactor() const;
    // True when no Canvas sits above this one.
    bool isRootCanvas() const;
    // The canvas rectangle: the whole window, in layout units centred on the window centre.
    RectTransform::Layout rootLayout() const;
    RectTransform::Layout rootLayoutFor(Vector2 screen) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
