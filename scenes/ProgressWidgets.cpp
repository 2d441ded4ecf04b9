/*
 * Builds widgets with the UI factory and then overrides their style, so position, hierarchy and
 * behaviour stay the factory's.
 */
#include "scenes/ProgressWidgets.h"

using namespace engine;

namespace scenes::progressui {

Text* label(UiParent parent, const std::string& name, const std::string& content, int size, Vector2 position,
            Vector2 extent, Color color, TextAnchor alignment) {
    Text* t = createText(parent, name, content, size, position, extent, alignment);
    t->fontStyle = FontStyle::Bold;
    t->color = color;
    // Without this, a label laid over a button would take the press meant for it.
    t->raycastTarget = false;
    return t;
}

Button* button(UiParent parent, const std::string& name, const std::string& caption, Vector2 position, Vector2 extent,
               Color face) {
    Button* b = createButton(parent, name, caption, position, extent, 44);
    b->getComponent<Image>()->color = face;
    // The caption is a child found by the name "Text"; if it is absent, the button keeps its face
    // colour and the caption styling is skipped.
    if (Transform* t = b->transform()->find("Text"))
        if (auto* text = t->gameObject()->getComponent<Text>()) {
            text->color = Color::white();
            text->fontStyle = FontStyle::Bold;
        }
    return b;
}

Slider* bar(UiParent parent, const std::string& name, Vector2 position, Vector2 extent) {
    Slider* s = createSlider(parent, name, position, extent, /*withHandle*/ false);
    s->interactable = false;
    s->transition = Transition::None;  // a bar is not a greyed-out control
    if (s->fillRect) s->fillRect->gameObject()->getComponent<Image>()->color = kGold;
    // Sets the starting value without running change listeners. The caller moves the bar later
    // through the returned slider.
    s->setValueWithoutNotify(0);
    return s;
}

}  // namespace scenes::progressui
