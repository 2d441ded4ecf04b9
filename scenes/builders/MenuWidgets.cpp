/*
 * Lays the menu's look over the engine's UI factory calls: each builder creates its object under
 * the given parent, then sets colour, font style and placement. The back button is made through
 * button, and pop-up titles and headings through label, so a change to either reaches them too.
 * Screens and pop-ups start inactive and stay hidden until a caller activates them.
 */
#include "scenes/builders/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/BackButton.h"

using namespace engine;

namespace scenes::menuui {

Button* button(UiParent parent, const std::string& name, const std::string& text, Vector2 position, Vector2 size,
               Color color, std::function<void()> onClick, int fontSize) {
    Button* b = createButton(parent, name, text, position, size, fontSize);
    if (auto* face = b->getComponent<Image>()) face->color = color;
    if (Transform* t = b->transform()->find("Text"))
        if (auto* caption = t->gameObject()->getComponent<Text>()) {
            caption->color = kTextLight;
            caption->fontStyle = FontStyle::Bold;
            // The caption lies over the button's face and must not catch the pointer in its place.
            caption->raycastTarget = false;
        }
    // An empty handler is not registered, so a caller may pass none and add a listener later.
    if (onClick) b->onClick.addListener(std::move(onClick));
    return b;
}

// Null is ignored, and a repeated call adds no second BackButton.
void markBack(Button* b) {
    if (b && !b->getComponent<BackButton>()) b->gameObject()->addComponent<BackButton>();
}

Button* backButton(UiParent parent, std::function<void()> onClick, const std::string& text) {
    Button* b = button(parent, "Back", text, {0, 0}, {260, 100}, kNeutral, std::move(onClick));
    RectTransform* rt = b->rectTransform();
    rt->anchorAt({0, 0});
    // Counted from the parent's lower-left corner, replacing the {0, 0} passed above.
    rt->anchoredPosition = {40, 40};
    markBack(b);
    return b;
}

Text* label(UiParent parent, const std::string& name, const std::string& text, int fontSize, Vector2 position,
            Vector2 size, Color color, TextAnchor alignment, bool bold) {
    Text* t = createText(parent, name, text, fontSize, position, size, alignment);
    t->color = color;
    t->raycastTarget = false;
    if (bold) t->fontStyle = FontStyle::Bold;
    return t;
}

GameObject* screen(UiParent parent, const std::string& name) {
    RectTransform* rt = createUiObject(parent, name);
    rt->stretch(0, 0, 0, 140);  // below the top bar
    rt->gameObject()->setActive(false);
    return rt->gameObject();
}

GameObject* popup(UiParent parent, const std::string& name, const std::string& title, Vector2 size) {
    Image* dim = createPanel(parent, name, Color{0, 0, 0, 0.6f});  // also stops presses reaching below
    Image* box = createImage(dim, "Box", {0, 0}, size, kPanel);
    // With the default height of 560 the title sits at y = 280 - 70 = 210; its width leaves 30
    // units free on either side.
    label(box, "Heading", title, 52, {0, size.y / 2 - 70}, {size.x - 60, 90}, kTextLight, TextAnchor::MiddleCenter, true);
    dim->gameObject()->setActive(false);
    return box->gameObject();
}

Text* heading(UiParent parent, const std::string& text, float y) {
    return label(parent, "Heading", text, kTitleText, {0, y}, {1600, 100}, kTextLight, TextAnchor::MiddleCenter, true);
}

}  // namespace scenes::menuui
