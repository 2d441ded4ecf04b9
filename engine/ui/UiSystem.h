#pragma once
// UiSystem: the UI's server. Once a frame, after the input system applied the frame's events,
// it turns touches (and the hovering mouse) into enter/exit, down/up, click and drag events
// on widgets; when the renderer draws its overlay it emits every active canvas's geometry.
//
// Order: canvases by sortOrder, then each tree depth-first in child order, so a later
// sibling draws over an earlier one and takes presses first. Inactive objects, disabled
// components and graphics with raycastTarget off take no presses.
//
// The UI draws through the render system's overlay (created with the UI if need be) and
// lays out for its drawable size; headless (null backend) that is 1280×720, and
// setScreenSize overrides it. A test clicks a button with
//     Vector2 p = ui.screenCenterOf(button->rectTransform());
//     input.touchBegin(0, p); input.touchEnd(0); engine.runFrames(2);
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;
class Graphic;
class Selectable;
class InputField;
class RenderSystem;

class UiSystem : public Subsystem {
public:
    static constexpr int kMousePointer = -1000;  // pointer id of the hovering mouse
    static constexpr float kDragThreshold = 10;  // window pixels a press moves before it drags
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;

    UiSystem();
    ~UiSystem() override;

    // ---- the window ----
    // The window size in pixels: the override, else the render system's drawable size.
    Vector2 screenSize() const;
    // Fixes the window size the UI lays out for; {0, 0} returns to the renderer's.
    void setScreenSize(Vector2 size) { override_ = size.x > 0 && size.y > 0 ? std::optional(size) : std::nullopt; }

    // ---- frame hooks ----
    void pollInput() override;
    void sceneUnloaded() override;
    // Appends the geometry of every active canvas for a window of width × height pixels
    // (the overlay provider; the setScreenSize override wins over the size given).
    void buildDrawList(UiDrawList& list, int width, int height);

    // ---- queries ----
    // The centre of a rectangle in window pixels, where a test touches to press it.
    Vector2 screenCenterOf(const RectTransform* rect) const;
    // The topmost raycast-target graphic under a window point, or nullptr.
    Graphic* raycast(Vector2 screenPoint);
    bool isPointerOverUi(Vector2 screenPoint) { return raycast(screenPoint) != nullptr; }

    // ---- the mouse, for hover (presses come as touches) ----
    void mouseMove(Vector2 position);
    void mouseLeave();

    // ---- text entry (the window layer forwards SDL_TEXTINPUT here; Backspace and Return
    // are read from the input system's keys) ----
    void textInput(const std::string& utf8);
    void keyBackspace();
    void submit();
    InputField* focusedInputField() const { return focused_.get(); }
    // Focuses a field (nullptr: none). The field losing focus receives onEndEdit.
    void setFocus(InputField* field);

    // ---- used by widgets ----
    void addCanvas(Canvas* canvas);
    void removeCanvas(Canvas* canvas);
    // DejaVu Sans (Bold); nullptr when the font files are missing.
    Font* font(FontStyle style);

private:
    struct Element {
        Graphic* graphic;
        RectTransform::Layout layout;
        Rect clip;  // window pixels; width 0 = none
    };
    struct Pointer {
        Ref<Component> hovered;  // the press handler under the pointer
        Ref<Component> pressed;  // the handler the press went to
        Ref<Component> drag;     // the handler taking the drag
        Vector2 position;
        Vector2 pressPosition;
        bool dragging = false;
        bool eligibleForClick = false;
    };

    void collect(Vector2 screen);
    void walk(GameObject* object, const RectTransform::Layout& parent, Rect clip, bool canvasRoot);
    const std::vector<Element>& elements();
    Graphic* hit(Vector2 screenPoint);
    Component* handlerAt(Vector2 screenPoint, bool forDrag);
    void setHovered(Pointer& p, Component* handler, int id);
    void press(Pointer& p, int id, Vector2 position);
    void move(Pointer& p, int id, Vector2 position);
    void release(Pointer& p, int id, bool ended);

    std::vector<Canvas*> canvases_;  // enabled canvases, in the order they were enabled
    std::vector<Element> elements_;
    std::vector<Selectable*> selectables_;
    bool collected_ = false;
    std::map<int, Pointer> pointers_;
    Pointer mouse_;
    std::optional<Vector2> mousePosition_;
    Ref<InputField> focused_;
    bool textInputOn_ = false;
    std::optional<Vector2> override_;
    RenderSystem* render_ = nullptr;
    std::unique_ptr<Font> fonts_[2];
    bool fontTried_[2] = {false, false};
};

}  // namespace engine
