/*
 * Maps a canvas's layout units onto the window and keeps the UI system informed of which canvases
 * are enabled. Both the scale and the root rectangle derive from scaleFactorFor(), so they agree
 * for a given window size. The variants without an argument take the current size from UiSystem.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::scaleFactorFor(Vector2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    // Blending logarithms lets opposite ratios cancel: 3840×540 against 1920×1080 gives 1 and -1,
    // so a match of 0.5 yields scale 1.
    const float logW = std::log2(screen.x / referenceResolution.x);
    const float logH = std::log2(screen.y / referenceResolution.y);
    return std::exp2(Mathf::lerp(logW, logH, matchWidthOrHeight));
}

float Canvas::scaleFactor() const { return scaleFactorFor(Engine::current().subsystem<UiSystem>().screenSize()); }

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->getComponent<Canvas>()) return false;
    return true;
}

RectTransform::Layout Canvas::rootLayoutFor(Vector2 screen) const {
    const float s = scaleFactorFor(screen);
    const Vector2 units{screen.x / s, screen.y / s};
    // Scaling applies first, then the shift to the window centre. At 1280×720 with the defaults,
    // local (-960, -540) lands on pixel (0, 0).
    return {Affine2D::translation({screen.x * 0.5f, screen.y * 0.5f}) * Affine2D::scaling({s, s}),
            Rect{-units.x * 0.5f, -units.y * 0.5f, units.x, units.y}};
}

RectTransform::Layout Canvas::rootLayout() const {
    return rootLayoutFor(Engine::current().subsystem<UiSystem>().screenSize());
}

void Canvas::Awake() { ensureRectTransform(gameObject()); }

void Canvas::OnEnable() { Engine::current().subsystem<UiSystem>().addCanvas(this); }

void Canvas::OnDisable() {
    if (auto* ui = Engine::current().findSubsystem<UiSystem>()) ui->removeCanvas(this);
}

}  // namespace engine
