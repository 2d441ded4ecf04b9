/*
 * Works out where a UI rectangle lands in the window. No result is cached: a query climbs the
 * transform parents, takes the topmost canvas as the root, then applies layoutIn step by step back
 * down to the object. The outcome is a rectangle around the pivot plus a map to window pixels,
 * which the screen queries apply forwards or invert. The offset functions are a second view of
 * anchoredPosition and sizeDelta, so their setters store nothing of their own.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// The 2D part of a Transform's local scale and rotation, about the pivot.
Affine2D localTurn(const Transform* t) {
    const Vector3 s = t->localScale();
    // The angle is read from where the turned x axis points in the xy plane, so only the turn
    // visible on screen counts.
    const Vector3 x = t->localRotation() * Vector3::right();
    const float angle = std::atan2(x.y, x.x);
    return Affine2D::rotation(angle) * Affine2D::scaling({s.x, s.y});
}

// The starting layout when no canvas is above: the identity map makes one layout unit one window
// pixel.
RectTransform::Layout screenLayout() {
    const Vector2 screen = Engine::current().subsystem<UiSystem>().screenSize();
    return {Affine2D{}, Rect{0, 0, screen.x, screen.y}};
}

}  // namespace

void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Margins count inwards but the upper-right offset counts outwards, hence the minus signs
    // below. With left 10 and right 20, sizeDelta.x becomes -30, so a parent 200 wide gives a
    // width of 170.
    setOffsetMin({left, bottom});
    setOffsetMax({-right, -top});
}

Vector2 RectTransform::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the lower-left corner and keeps the upper-right one in place. With size 100, pivot 0.5 and
// position 0, changing the offset from -50 to -30 gives d = 20, size 80 and position 10, so the
// far edge stays at 50.
void RectTransform::setOffsetMin(Vector2 v) {
    const Vector2 d = v - offsetMin();
    sizeDelta = {sizeDelta.x - d.x, sizeDelta.y - d.y};
    anchoredPosition = {anchoredPosition.x + d.x * (1 - pivot.x), anchoredPosition.y + d.y * (1 - pivot.y)};
}

void RectTransform::setOffsetMax(Vector2 v) {
    const Vector2 d = v - offsetMax();
    sizeDelta = {sizeDelta.x + d.x, sizeDelta.y + d.y};
    // The added size extends away from the lower-left corner, so the pivot moves by its own
    // fraction of it.
    anchoredPosition = {anchoredPosition.x + d.x * pivot.x, anchoredPosition.y + d.y * pivot.y};
}

RectTransform::Layout RectTransform::layoutIn(const Layout& parent) const {
    const Rect& p = parent.rect;
    const Vector2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vector2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    const Vector2 size{aMax.x - aMin.x + sizeDelta.x, aMax.y - aMin.y + sizeDelta.y};
    // The reference point lies between the anchors at the pivot's fraction. For anchors at -100
    // and 100, sizeDelta 20 and pivot 0.5, the size is 220, the pivot sits at 0 and the rectangle
    // starts at -110.
    const Vector2 pivotAt{aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x,
                          aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
    // The translation stands on the left so that scale and rotation act first, around the pivot as
    // origin.
    const Affine2D local = Affine2D::translation(pivotAt) * localTurn(transform());
    return {parent.toScreen * local, Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

RectTransform::Layout RectTransform::layout() const {
    // The chain from this object up to the scene root; the topmost canvas on it is the root.
    std::vector<const Transform*> chain;
    for (const Transform* t = transform(); t; t = t->parent()) chain.push_back(t);
    std::size_t start = chain.size();
    const Canvas* root = nullptr;
    // Searching from the scene root downwards makes the first hit the topmost canvas; nested
    // canvases do not restart the layout.
    for (std::size_t i = chain.size(); i-- > 0;) {
        if (const Canvas* c = chain[i]->gameObject()->getComponent<Canvas>()) {
            root = c;
            start = i;
            break;
        }
    }
    Layout l = root ? root->rootLayout() : screenLayout();
    if (!root) start = chain.size();
    // Starts just below the canvas, whose own rectangle rootLayout already covers. An object
    // without a RectTransform passes its parent's layout on unchanged, its own scale and rotation
    // included.
    for (std::size_t i = start; i-- > 0;)
        if (const RectTransform* rt = chain[i]->gameObject()->getComponent<RectTransform>()) l = rt->layoutIn(l);
    return l;
}

Rect screenBounds(const RectTransform::Layout& l) {
    const Rect& r = l.rect;
    const Vector2 corners[4] = {l.toScreen.apply({r.x, r.y}), l.toScreen.apply({r.x + r.width, r.y}),
                                l.toScreen.apply({r.x + r.width, r.y + r.height}),
                                l.toScreen.apply({r.x, r.y + r.height})};
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    // After a rotation or a negative scale, any corner can be the outermost one, so all four are
    // compared.
    for (const Vector2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

RectTransform* ensureRectTransform(GameObject* o) {
    RectTransform* rt = o->getComponent<RectTransform>();
    return rt ? rt : o->addComponent<RectTransform>();
}

Rect RectTransform::screenRect() const { return screenBounds(layout()); }

Vector2 RectTransform::screenCenter() const {
    const Layout l = layout();
    return l.toScreen.apply({l.rect.x + l.rect.width * 0.5f, l.rect.y + l.rect.height * 0.5f});
}

bool RectTransform::containsScreenPoint(Vector2 p) const {
    const Layout l = layout();
    // The point is brought into the rectangle's own space, so a rotated rectangle is tested
    // exactly rather than by its bounding box.
    return l.rect.contains(l.toScreen.inverse().apply(p));
}

Vector2 RectTransform::screenToLocal(Vector2 p) const { return layout().toScreen.inverse().apply(p); }

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas; later hits overwrite earlier ones and the
    // topmost remains.
    for (const Transform* t = transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->getComponent<Canvas>()) found = c;
    return found;
}

RectTransform* RectTransform::parentRect() const {
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (RectTransform* rt = t->gameObject()->getComponent<RectTransform>()) return rt;
    return nullptr;
}

}  // namespace engine
