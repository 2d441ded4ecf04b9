/*
 * Moves a focus among buttons and input fields by keys, stick or pad, and draws a frame round it.
 * pollInput turns input into move, cycle, submit and back; these work on candidates(), the widgets
 * in enabled areas that can be hit at their centre. The focus may go stale when a screen changes,
 * so it is tested with isCandidate before use. shown_ turns on with the first key action and gates
 * both the frame and the automatic refocusing.
 */
#include "engine/ui/UiNavigation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

constexpr float kFrameWidth = 4;        // window pixels
constexpr float kFramePadding = 4;
// Going right, a widget 100 pixels straight ahead scores 100, while one 60 ahead and 30 aside
// scores 60 + 2 * 30 = 120, so the straight one wins.
constexpr float kSideways = 2;          // how much sideways distance counts against a candidate

// Starts at the graphic's own object and climbs, so a hit on a button's label finds the button.
// The nearest Selectable wins; a null graphic gives null.
Selectable* selectableAbove(Graphic* g) {
    for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent())
        if (auto* s = t->gameObject()->getComponent<Selectable>()) return s;
    return nullptr;
}

Vector2 centreOf(const Selectable* s) { return s->rectTransform()->screenCenter(); }

bool isEditing(UiSystem& ui) { return ui.focusedInputField() != nullptr; }

}  // namespace

// The result is dropped: the call is made so that the navigation exists as soon as an area does.
void UiNavigationArea::Awake() { Engine::current().subsystem<UiNavigation>(); }

UiNavigation::UiNavigation() : ui_(Engine::current().subsystem<UiSystem>()) {
    // The callback keeps a bare this, so the navigation must live as long as the render system
    // holds the overlay.
    Engine::current().subsystem<RenderSystem>().addOverlay(
        [this](UiDrawList& list, int width, int height) { drawFocus(list, width, height); }, 1);
}

bool UiNavigation::isCandidate(Selectable* s) {
    if (!s || !s->isInteractable() || !s->rectTransform()) return false;
    auto* area = s->gameObject()->getComponentInParent<UiNavigationArea>();
    if (!area || !area->isActiveAndEnabled()) return false;
    if (!dynamic_cast<Button*>(s) && !dynamic_cast<InputField*>(s)) return false;
    // Casts at the widget's centre and requires the hit to lead back to the widget itself. One
    // covered by a pop-up or clipped out of view at its centre therefore drops out.
    return selectableAbove(ui_.raycast(centreOf(s))) == s;
}

std::vector<Selectable*> UiNavigation::candidates() {
    std::vector<Selectable*> out;
    for (GameObject* o : GameObject::allLoaded(false)) {
        auto* area = o->getComponent<UiNavigationArea>();
        if (!area || !area->isActiveAndEnabled()) continue;
        for (Selectable* s : o->getComponentsInChildren<Selectable>())
            if (isCandidate(s)) out.push_back(s);
    }
    return out;
}

// Steps to the lowest-scoring candidate in a direction, or picks a starting point when the focus
// is missing or stale. A zero direction thus only repairs the focus: with a valid one nothing lies
// ahead, and the result is false.
bool UiNavigation::move(Vector2 direction) {
    shown_ = true;
    const std::vector<Selectable*> all = candidates();
    if (all.empty()) return false;
    Selectable* current = focus_.get();
    if (!current || !isCandidate(current)) {
        // Start at the top-left of what is in view.
        Selectable* first = all.front();
        for (Selectable* s : all) {
            // Window y grows upwards here, so the larger y is higher. Centres within a pixel of
            // each other count as one row, where the smaller x wins.
            const Vector2 a = centreOf(s), b = centreOf(first);
            if (a.y > b.y + 1 || (std::fabs(a.y - b.y) <= 1 && a.x < b.x)) first = s;
        }
        focus_ = first;
        return true;
    }
    const Vector2 from = centreOf(current);
    Selectable* best = nullptr;
    float bestScore = 0;
    for (Selectable* s : all) {
        if (s == current) continue;
        const Vector2 d = centreOf(s) - from;
        const float along = d.x * direction.x + d.y * direction.y;
        // Drops widgets behind or level with the current one; the pixel of slack absorbs rounding
        // in the centres.
        if (along <= 1) continue;
        const float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
        const float score = along + kSideways * sideways;
        if (!best || score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    if (!best) return false;
    focus_ = best;
    return true;
}

// Walks the candidates in reading order, top row first and left to right within a row, wrapping at
// both ends.
bool UiNavigation::cycle(int step) {
    shown_ = true;
    std::vector<Selectable*> all = candidates();
    if (all.empty()) return false;
    std::stable_sort(all.begin(), all.end(), [](Selectable* a, Selectable* b) {
        const Vector2 p = centreOf(a), q = centreOf(b);
        if (std::fabs(p.y - q.y) > 1) return p.y > q.y;
        return p.x < q.x;
    });
    const auto at = std::find(all.begin(), all.end(), focus_.get());
    const int n = static_cast<int>(all.size());
    if (at == all.end()) {
        focus_ = step >= 0 ? all.front() : all.back();
        return true;
    }
    const int index = static_cast<int>(at - all.begin());
    // The second modulo handles negative steps, as % keeps the sign in C++: with n = 3, index 0
    // and step -1 this is (-1 + 3) % 3 = 2, the last one.
    focus_ = all[static_cast<std::size_t>(((index + step) % n + n) % n)];
    return true;
}

bool UiNavigation::submit() {
    shown_ = true;
    Selectable* s = focus_.get();
    if (!s || !isCandidate(s)) {
        move({0, 0});  // the first press only shows where the focus is
        return false;
    }
    if (auto* b = dynamic_cast<Button*>(s)) b->press();
    else if (auto* f = dynamic_cast<InputField*>(s)) f->activateInputField();
    return true;
}

// Presses the button that carries a BackButton. If several are candidates, the last in the list is
// used.
bool UiNavigation::back() {
    Button* top = nullptr;
    for (Selectable* s : candidates())
        if (s->getComponent<BackButton>()) top = dynamic_cast<Button*>(s);
    if (!top) return false;
    top->press();
    return true;
}

void UiNavigation::pollInput() {
    InputSystem& input = Engine::current().subsystem<InputSystem>();
    // A press of the mouse or a finger moves the focus to what it pressed.
    for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began)
            if (Selectable* s = selectableAbove(ui_.raycast(t.position)); s && isCandidate(s)) focus_ = s;


    // Once the keys are in use, a screen change puts the focus on the new screen at once.
    if (shown_ && !isEditing(ui_) && (!focus_ || !isCandidate(focus_.get()))) move({0, 0});

    const bool editing = ui_.focusedInputField() != nullptr;
    // Keys count only after two polls in a row without editing, as the field may already have
    // closed by the time this poll sees the Return.
    const bool keysFree = !editing && !wasEditing_;  // the Return that ends an edit is the field's
    wasEditing_ = editing;

    const Vector2 stick{input.getAxisRaw("Horizontal"), input.getAxisRaw("Vertical")};
    const bool padA = input.getJoystickButton(kJoystick, kButtonA);
    const bool padB = input.getJoystickButton(kJoystick, kButtonB);
    // Pad buttons act on the poll where they go down. The held state is stored before the early
    // returns, so a button held through an edit or a suspension isn't taken as a new press
    // afterwards.
    const bool pressA = padA && !padA_, pressB = padB && !padB_;
    padA_ = padA;
    padB_ = padB;
    Vector2 step{0, 0};
    // One push gives one step: the axis must fall below the threshold before it can step again.
    // The sign comes from the stick, the length is always 1.
    if (std::fabs(stick.x) >= kStickThreshold && std::fabs(stick_.x) < kStickThreshold) step.x = stick.x > 0 ? 1.f : -1.f;
    if (std::fabs(stick.y) >= kStickThreshold && std::fabs(stick_.y) < kStickThreshold) step.y = stick.y > 0 ? 1.f : -1.f;
    stick_ = stick;
    if (!keysFree || suspended_) return;
    const bool tab = input.getKeyDown(KeyCode::Tab);
    if (step.x == 0 && step.y == 0 && !tab && !pressA && !pressB && !input.getKeyDown(KeyCode::Return) &&
        !input.getKeyDown(KeyCode::Space) && !input.getKeyDown(KeyCode::Escape))
        return;
    if (candidates().empty()) return;  // no navigable UI in view: the keys are the game's

    // One move per poll, with Tab first, then horizontal, then vertical. Submit or back follows,
    // so it acts on the focus just moved.
    if (tab) cycle(input.getKey(KeyCode::LeftShift) || input.getKey(KeyCode::RightShift) ? -1 : 1);
    else if (step.x != 0) move({step.x, 0});
    else if (step.y != 0) move({0, step.y});
    if (input.getKeyDown(KeyCode::Return) || input.getKeyDown(KeyCode::Space) || pressA) submit();
    else if (input.getKeyDown(KeyCode::Escape) || pressB) back();
}

void UiNavigation::drawFocus(UiDrawList& list, int, int) {
    Selectable* s = focus_.get();
    if (!shown_ || !s || !s->isInteractable() || !s->rectTransform()) return;
    const Rect r = s->rectTransform()->screenRect();
    // The frame lies outside the widget: for x 100 and width 200, x0 is 100 - 4 - 4 = 92 and w is
    // 200 + 16 = 216. Four strips form it, leaving the padding clear.
    const float x0 = r.x - kFramePadding - kFrameWidth, y0 = r.y - kFramePadding - kFrameWidth;
    const float w = r.width + 2 * (kFramePadding + kFrameWidth), h = r.height + 2 * (kFramePadding + kFrameWidth);
    const Texture* white = Texture::white().get();
    const Rect uv{0, 0, 1, 1};
    list.addQuad(white, {x0, y0, w, kFrameWidth}, uv, kFocusColor);
    list.addQuad(white, {x0, y0 + h - kFrameWidth, w, kFrameWidth}, uv, kFocusColor);
    list.addQuad(white, {x0, y0, kFrameWidth, h}, uv, kFocusColor);
    list.addQuad(white, {x0 + w - kFrameWidth, y0, kFrameWidth, h}, uv, kFocusColor);
}

}  // namespace engine
