#pragma once
// One-call builders for the usual widgets, for scene builders. Each makes a named UI object
// under `parent` (a GameObject or any of its components), centred on the parent's centre
// at `position` with `size` (layout units; move the anchors afterwards for other placements),
// and returns its main component; the object is component->gameObject().
//
//     Canvas* canvas = createCanvas("RaceCanvas");
//     Image* panel = createPanel(canvas, "PauseScreen", Color{0, 0, 0, 0.6f});
//     Text* title = createText(panel, "Title", "PAUSED", 72, {0, 200}, {800, 120});
//     Button* resume = createButton(panel, "Resume", "RESUME", {0, 0}, {360, 110});
//     resume->onClick.addListener([this] { ResumeButton(); });
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

// Where a new UI object goes: a GameObject or any of its components; nullptr for a root.
struct UiParent {
    Transform* transform = nullptr;
    UiParent(std::nullptr_t) {}
    UiParent(GameObject* o) : transform(o ? o->transform() : nullptr) {}
    UiParent(const Component* c) : transform(c ? c->transform() : nullptr) {}
};

// The look the builders give widgets; scene builders restyle the parts they return.
namespace uistyle {
inline constexpr Color kButton{1, 1, 1, 1};
inline constexpr Color kLabel{0.196f, 0.196f, 0.196f, 1};
inline constexpr Color kTrack{0.2f, 0.2f, 0.2f, 0.8f};
inline constexpr Color kFill{0.25f, 0.75f, 0.3f, 1};
inline constexpr Color kHandle{1, 1, 1, 1};
inline constexpr Color kField{1, 1, 1, 1};
inline constexpr Color kPlaceholder{0.5f, 0.5f, 0.5f, 1};
}  // namespace uistyle

// A root canvas (1920×1080 reference, scaled to the window).
Canvas* createCanvas(const std::string& name, int sortOrder = 0);
// A bare UI object: a GameObject with a RectTransform.
RectTransform* createUiObject(UiParent parent, const std::string& name, Vector2 position = {0, 0},
                              Vector2 size = {100, 100});
// An image that fills its parent: the backdrop of a screen or pop-up.
Image* createPanel(UiParent parent, const std::string& name, Color color = Color{1, 1, 1, 0.4f});
Image* createImage(UiParent parent, const std::string& name, Vector2 position, Vector2 size,
                   Color color = Color::white());
// An image showing a sprite at its native size.
Image* createSpriteImage(UiParent parent, const std::string& name, const Sprite& sprite, Vector2 position);
Text* createText(UiParent parent, const std::string& name, const std::string& content, int fontSize,
                 Vector2 position, Vector2 size, TextAnchor alignment = TextAnchor::MiddleCenter);
// A button: an image (its target graphic) with a centred label child "Text" (empty label: none).
Button* createButton(UiParent parent, const std::string& name, const std::string& label, Vector2 position,
                     Vector2 size, int fontSize = 40);
// A left-to-right slider: track image, "Fill Area/Fill" and, with a handle, "Handle Slide Area/Handle".
// A progress bar: withHandle false, then interactable = false.
Slider* createSlider(UiParent parent, const std::string& name, Vector2 position, Vector2 size,
                     bool withHandle = true);
Scrollbar* createScrollbar(UiParent parent, const std::string& name, Vector2 position, Vector2 size,
                           UiDirection direction = UiDirection::LeftToRight);
// A text field: a background image, a "Placeholder" text and a "Text" child.
InputField* createInputField(UiParent parent, const std::string& name, const std::string& placeholder,
                             Vector2 position, Vector2 size, int fontSize = 40);
// A scroll view: "Viewport" (clipping) holding "Content" (add the items there and size it),
// and a scroll bar along the bottom (horizontal) or the right edge (vertical).
ScrollRect* createScrollView(UiParent parent, const std::string& name, Vector2 position, Vector2 size,
                             bool horizontal = true);

}  // namespace engine
