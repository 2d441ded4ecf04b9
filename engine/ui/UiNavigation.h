#pragma once
// UiNavigation: keyboard and gamepad control of the UI. Arrows, WASD, the d-pad or the left
// stick move a visible focus between the buttons in view; Enter, Space or the gamepad's A
// presses the focused one (a text field starts editing); Esc or B presses the BackButton in
// view. While a text field is being edited the keys belong to it.
//
// "In view" means active, interactable and on top at its centre: a button behind a dimmed
// pop-up, outside a scroll view's mask or switched off is skipped. The focus starts on the
// first move or press and is drawn as a frame round the focused widget; from then on, when the
// focused widget leaves the view (a screen change), the focus goes to the top left of the new
// view. Mouse and touch work as before; a click on a button moves the focus there.
//
// Only widgets under an active UiNavigationArea take part (the menu canvas carries one); with
// no area in view the keys do nothing here, so a race's throttle keys never press a button.
// The first area to wake creates the subsystem; it reads input in its pollInput, after the UI
// has handled the frame's pointer events.
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/Selectable.h"

namespace engine {

class UiSystem;
class UiDrawList;

// Marks a UI tree as driven by keys and gamepad.
class UiNavigationArea : public Component {
public:
    void Awake() override;
};

class UiNavigation : public Subsystem {
public:
    static constexpr float kStickThreshold = 0.5f;
    static constexpr int kJoystick = 1;
    static constexpr int kButtonA = 1, kButtonB = 2;
    inline static const Color kFocusColor{1.0f, 0.85f, 0.1f, 1};

    UiNavigation();

    void pollInput() override;

    // ---- the same steps the keys take, for tests and scripts ----
    // Moves the focus one step in a direction ({1,0} right, {0,1} up); false when nothing lies that way.
    bool move(Vector2 direction);
    // Moves the focus to the next (+1) or previous (-1) widget in reading order, top left to
    // bottom right, round to the start; false when nothing is in view.
    bool cycle(int step);
    // Presses the focused widget; false when nothing is focused.
    bool submit();
    // Presses the BackButton in view; false when there is none.
    bool back();

    // While suspended the keys and the pad leave the UI alone (a screen waiting for a key to
    // bind takes every key itself).
    void setSuspended(bool suspended) { suspended_ = suspended; }
    bool suspended() const { return suspended_; }

    Selectable* focused() const { return focus_.get(); }
    void setFocus(Selectable* s) { focus_ = s; }
    // The widgets the focus can go to now, in drawing order.
    std::vector<Selectable*> candidates();
    bool isCandidate(Selectable* s);

private:
    void drawFocus(UiDrawList& list, int width, int height);
    UiSystem& ui_;
    Ref<Selectable> focus_;
    bool wasEditing_ = false;
    bool shown_ = false;
    bool suspended_ = false;  // the frame is drawn once the keys or a pad were used
    bool padA_ = false, padB_ = false;
    Vector2 stick_{0, 0};
};

}  // namespace engine
