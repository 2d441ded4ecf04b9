/*
 * Turns touches and the hovering mouse into widget events, and paints the widgets. Both work from
 * one flat list of laid-out elements that walk fills from the canvas trees: buildDrawList goes
 * through it forwards to paint, hit goes through it backwards to find what is on top. The list is
 * kept only while collected_ is true, so code that may have changed the UI clears the flag and the
 * next query lays out again. Each finger has a Pointer record that press creates, move updates and
 * release closes. Handlers are held there as Refs and checked by live before use, because an event
 * may disable or destroy a widget.
 */
#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

PointerHandler* asHandler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// The handler of a stored reference, when it is still there to receive events.
PointerHandler* live(const Ref<Component>& ref) {
    // A handler destroyed or disabled since it was stored yields nullptr, so it misses its
    // remaining events, the exit or up included.
    Component* c = ref.get();
    return c && c->isActiveAndEnabled() ? asHandler(c) : nullptr;
}

// A clip of width 0 or less means "no clip" and returns r unchanged. Rectangles that don't meet
// give a negative size: a clip over x 0 to 100 and r over 150 to 200 give width 100 - 150 = -50.
// The caller must catch that before passing the result on as a clip.
Rect intersect(Rect clip, Rect r) {
    if (clip.width <= 0) return r;
    const float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
    const float x1 = std::min(clip.x + clip.width, r.x + r.width), y1 = std::min(clip.y + clip.height, r.y + r.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

float distance(Vector2 a, Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

UiSystem::UiSystem() {
    // The UI reads the frame's touches in its input hook, so the input system must run first;
    // the render system, made before the UI, also goes away before it (it holds our provider).
    Engine::current().subsystem<InputSystem>();
    render_ = &Engine::current().subsystem<RenderSystem>();
    render_->addOverlay([this](UiDrawList& list, int width, int height) { buildDrawList(list, width, height); });
}

UiSystem::~UiSystem() {
    // SDL's video may already be shut down when the UI goes away, and then there is no text input
    // to stop.
    if (textInputOn_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

Vector2 UiSystem::screenSize() const {
    if (override_) return *override_;
    const int w = render_->screenWidth(), h = render_->screenHeight();
    // Until the renderer reports a usable size, layout and hit tests use the default one; one
    // missing dimension is enough to fall back.
    if (w <= 0 || h <= 0) return {static_cast<float>(kDefaultWidth), static_cast<float>(kDefaultHeight)};
    return {static_cast<float>(w), static_cast<float>(h)};
}

// ---------------------------------------------------------------- canvases and the element list

void UiSystem::addCanvas(Canvas* canvas) {
    // A canvas added twice is kept once, otherwise its tree would be walked and drawn twice. The
    // pointer is not owned, so a canvas must be removed before it is destroyed.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
    collected_ = false;
}

void UiSystem::removeCanvas(Canvas* canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), canvas), canvases_.end());
    collected_ = false;
}

// Appends an object's graphics before those of its children, which sets both drawing and press
// order. An object without a RectTransform hands its parent's layout on unchanged.
void UiSystem::walk(GameObject* o, const RectTransform::Layout& parent, Rect clip, bool canvasRoot) {
    if (!o->activeInHierarchy()) return;
    // Copies: drivers and value-changed handlers may add components or children.
    const std::vector<Component*> comps = [o] {
        std::vector<Component*> v;
        for (const auto& c : o->components()) v.push_back(c.get());
        return v;
    }();
    // Drivers run before this object's rectangle is computed and its children are listed, so
    // changes to those count in this same walk. A component that a driver adds to this object
    // waits for the next walk, because comps is already copied.
    for (Component* c : comps)
        if (auto* d = dynamic_cast<LayoutDriver*>(c); d && c->isActiveAndEnabled()) d->updateLayout();
    RectTransform::Layout l = parent;
    // A canvas root's layout comes ready from rootLayoutFor, so its own RectTransform must not be
    // applied on top.
    if (RectTransform* rt = canvasRoot ? nullptr : o->getComponent<RectTransform>()) {
        l = rt->layoutIn(parent);
        if (!rt->warnedLocalPosition_ && !(o->transform()->localPosition() == Vector3{})) {
            rt->warnedLocalPosition_ = true;
            Debug::logWarning("UI object '" + o->name() +
                              "' has a Transform local position, which UI layout ignores: "
                              "place it with RectTransform::anchoredPosition");
        }
    }
    bool masked = false;
    for (Component* c : comps) {
        if (!c->isActiveAndEnabled()) continue;
        // The clip stored here is the one from above: a RectMask narrows it for the children only,
        // not for graphics on its own object.
        if (auto* g = dynamic_cast<Graphic*>(c)) elements_.push_back({g, l, clip});
        if (auto* s = dynamic_cast<Selectable*>(c)) selectables_.push_back(s);
        if (dynamic_cast<RectMask*>(c)) masked = true;
    }
    if (masked) {
        clip = intersect(clip, screenBounds(l));
        // Stopping here is also needed for correctness, since a clip of width 0 or less would read
        // as "no clip" further down and show everything the mask should hide.
        if (clip.width <= 0 || clip.height <= 0) return;  // nothing below can show
    }
    const std::vector<Transform*> children = o->transform()->children();
    for (Transform* child : children) walk(child->gameObject(), l, clip, false);
}

void UiSystem::collect(Vector2 screen) {
    elements_.clear();
    selectables_.clear();
    std::vector<Canvas*> order = canvases_;
    // Sorts a copy, so canvases_ keeps the order of enabling. The stable sort uses that order for
    // equal sortOrder values: the canvas enabled later is drawn on top.
    std::stable_sort(order.begin(), order.end(), [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    // Only root canvases start a walk; a nested one is met inside its root's tree and would
    // otherwise be listed twice.
    for (Canvas* c : order)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) walk(c->gameObject(), c->rootLayoutFor(screen), Rect{}, true);
    collected_ = true;
}

const std::vector<UiSystem::Element>& UiSystem::elements() {
    // The returned reference is overwritten by the next collect, so it must not be kept across
    // events.
    if (!collected_) collect(screenSize());
    return elements_;
}

Graphic* UiSystem::hit(Vector2 p) {
    const auto& list = elements();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        // The flags are tested again because a handler may have switched the graphic off after the
        // list was collected.
        if (!it->graphic->raycastTarget || !it->graphic->isActiveAndEnabled()) continue;
        if (it->clip.width > 0 && !it->clip.contains(p)) continue;
        // The point is taken back into the element's own space, so the test holds for whatever
        // transform toScreen carries.
        if (it->layout.rect.contains(it->layout.toScreen.inverse().apply(p))) return it->graphic;
    }
    return nullptr;
}

Graphic* UiSystem::raycast(Vector2 screenPoint) {
    // Callers from outside may have changed the UI since the last collect, so the layout is redone
    // for them.
    collected_ = false;
    return hit(screenPoint);
}

Component* UiSystem::handlerAt(Vector2 p, bool forDrag) {
    // Only the topmost graphic counts. The search climbs from it to the nearest ancestor with a
    // suitable handler, so a label passes the press to the button around it, while a graphic with
    // no handler above it blocks what lies behind.
    Graphic* g = hit(p);
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject()->components()) {
            PointerHandler* h = asHandler(c.get());
            if (h && c->isActiveAndEnabled() && (forDrag ? h->handlesDrag() : h->handlesPress())) return c.get();
        }
    return nullptr;
}

Vector2 UiSystem::screenCenterOf(const RectTransform* rect) const { return rect ? rect->screenCenter() : Vector2{}; }

// ---------------------------------------------------------------- pointers

void UiSystem::setHovered(Pointer& p, Component* handler, int id) {
    // Staying on the same handler sends nothing; on a change the old one gets its exit before the
    // new one gets its enter.
    if (p.hovered.get() == handler) return;
    const PointerEventData e{id, p.position, {0, 0}, p.pressPosition};
    if (PointerHandler* old = live(p.hovered)) old->onPointerExit(e);
    p.hovered = handler;
    if (PointerHandler* now = live(p.hovered)) now->onPointerEnter(e);
}

void UiSystem::press(Pointer& p, int id, Vector2 position) {
    // Starts from a blank record, since the map entry may still hold the state of an earlier touch
    // of the same finger.
    p = Pointer{};
    p.position = p.pressPosition = position;
    Component* pressTarget = handlerAt(position, false);
    Component* dragTarget = handlerAt(position, true);
    // A press anywhere else ends the edit of the focused field.
    if (focused_ && focused_.get() != pressTarget) setFocus(nullptr);
    setHovered(p, pressTarget, id);
    p.pressed = pressTarget;
    p.drag = dragTarget;
    p.eligibleForClick = pressTarget != nullptr;
    const PointerEventData e{id, position, {0, 0}, position};
    if (PointerHandler* h = live(p.pressed)) h->onPointerDown(e);
    // The drag target is checked after onPointerDown, which may have disabled it. A handler with
    // dragsAtOnce skips the threshold.
    if (PointerHandler* d = live(p.drag); d && d->dragsAtOnce()) {
        p.dragging = true;
        d->onBeginDrag(e);
    }
    collected_ = false;
}

void UiSystem::move(Pointer& p, int id, Vector2 position) {
    // Built before p.position is overwritten, or the delta would come out as zero.
    PointerEventData e{id, position, position - p.position, p.pressPosition};
    p.position = position;
    setHovered(p, handlerAt(position, false), id);
    PointerHandler* d = live(p.drag);
    // With the threshold at 10, a press at x 100 that moves to 104 and then 112 starts its drag on
    // the second move. onBeginDrag sees that move's delta of 8, and onDrag then gets the full 12.
    if (d && !p.dragging && distance(position, p.pressPosition) >= kDragThreshold) {
        p.dragging = true;
        d->onBeginDrag(e);
        // The motion before the threshold belongs to the drag too.
        e.delta = position - p.pressPosition;
        if (p.pressed.get() != p.drag.get()) {
            // The drag takes over from a press on something else (a button in a list).
            if (PointerHandler* h = live(p.pressed)) h->onPointerUp(e);
            // With the press forgotten, release sends this handler neither a second up nor a
            // click.
            p.pressed.reset();
            p.eligibleForClick = false;
        }
    }
    if (d && p.dragging && !(e.delta == Vector2{0, 0})) {
        d->onDrag(e);
        collected_ = false;
    }
}

void UiSystem::release(Pointer& p, int id, bool ended) {
    const PointerEventData e{id, p.position, {0, 0}, p.pressPosition};
    if (PointerHandler* h = live(p.pressed)) {
        h->onPointerUp(e);
        // A click needs a touch that ended normally and lifted over the handler it pressed.
        // Cancelled, lost or restarted touches get the up event alone.
        if (ended && p.eligibleForClick && handlerAt(p.position, false) == p.pressed.get()) h->onPointerClick(e);
    }
    if (PointerHandler* d = live(p.drag); d && p.dragging) d->onEndDrag(e);
    p.pressed.reset();
    p.drag.reset();
    p.dragging = false;
    setHovered(p, nullptr, id);  // a lifted finger is nowhere
    collected_ = false;
}

void UiSystem::mouseMove(Vector2 position) { mousePosition_ = position; }
void UiSystem::mouseLeave() { mousePosition_.reset(); }

void UiSystem::pollInput() {
    InputSystem& input = Engine::current().subsystem<InputSystem>();
    collected_ = false;
    std::vector<int> present;
    for (const Touch& t : input.touches()) {
        present.push_back(t.fingerId);
        auto it = pointers_.find(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            // A finger that begins again while still recorded never reported its end, so the old
            // press is closed without a click.
            if (it != pointers_.end()) release(it->second, t.fingerId, false);
            press(pointers_[t.fingerId], t.fingerId, t.position);
            continue;
        }
        if (it == pointers_.end()) continue;  // began before the UI was listening
        // The last motion is applied before an end in the same frame, so release tests for the
        // click where the finger really lifted.
        if (!(t.position == it->second.position)) move(it->second, t.fingerId, t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            release(it->second, t.fingerId, t.phase == TouchPhase::Ended);
            pointers_.erase(it);
        }
    }
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        // A finger that vanished from the touches without an end phase is released without a
        // click, so no widget stays pressed.
        if (std::find(present.begin(), present.end(), it->first) == present.end()) {
            release(it->second, it->first, false);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    if (mousePosition_) {
        // Hover is looked up each frame even when the mouse rests, so a widget that appears or
        // moves under it still gets its enter event.
        mouse_.position = *mousePosition_;
        setHovered(mouse_, handlerAt(*mousePosition_, false), kMousePointer);
    } else {
        setHovered(mouse_, nullptr, kMousePointer);
    }
    if (focused_) {
        if (input.getKeyDown(KeyCode::Backspace)) keyBackspace();
        if (input.getKeyDown(KeyCode::Return)) submit();
    }
}

void UiSystem::sceneUnloaded() {
    pointers_.clear();
    mouse_ = Pointer{};
    // If the focused field went with the scene, this switches text input off; a field that
    // survives keeps its focus.
    if (!focused_) setFocus(nullptr);
    collected_ = false;
}

// ---------------------------------------------------------------- text entry

void UiSystem::setFocus(InputField* field) {
    InputField* old = focused_.get();
    // The second test matters when the field was destroyed: old is then nullptr like the argument,
    // yet text input is still on and has to be turned off.
    if (old == field && textInputOn_ == (field != nullptr)) return;
    focused_ = field;
    const bool wantText = field != nullptr;
    if (wantText != textInputOn_) {
        textInputOn_ = wantText;
        // Only a running video subsystem has text input (headless runs have none).
        if (SDL_WasInit(SDL_INIT_VIDEO)) wantText ? SDL_StartTextInput() : SDL_StopTextInput();
    }
    // Called last, with focus and text input already settled, so a listener may move the focus
    // itself.
    if (old && old != field) old->onEndEdit.invoke(old->text());
}

void UiSystem::textInput(const std::string& utf8) {
    if (InputField* f = focused_.get()) f->appendText(utf8);
}

void UiSystem::keyBackspace() {
    if (InputField* f = focused_.get()) f->backspace();
}

void UiSystem::submit() {
    if (focused_) setFocus(nullptr);
}

// ---------------------------------------------------------------- drawing

void UiSystem::buildDrawList(UiDrawList& list, int width, int height) {
    collect(override_ ? *override_ : Vector2{static_cast<float>(width), static_cast<float>(height)});
    // Tints are applied before any graphic paints, so a state change shows in this frame.
    for (Selectable* s : selectables_) s->applyTint();
    for (const Element& e : elements_) {
        UiPainter painter(list, e.layout, e.clip, *this);
        e.graphic->populate(painter);
    }
    // This layout used the size passed in by the renderer, and the scene may change before the
    // next query, so it is not reused.
    collected_ = false;
}

Font* UiSystem::font(FontStyle style) {
    const int i = style == FontStyle::Bold ? 1 : 0;
    if (!fontTried_[i]) {
        // Marked before loading, so a missing font file is tried once and later calls return
        // nullptr without touching the disk.
        fontTried_[i] = true;
        fonts_[i] = Font::load(i == 1 ? Font::kDejaVuSansBold : Font::kDejaVuSans);
    }
    return fonts_[i].get();
}

}  // namespace engine
