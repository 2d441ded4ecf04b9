/*
 * Wraps the menu's widget helpers and the slider factory so that progression panels share one
 * style. Labels come out bold, buttons pass straight through, and bars are sliders without a
 * handle that ignore input.
 */
#include "scenes/builders/ProgressWidgets.h"

using namespace engine;

namespace scenes::progressui {

Text* label(UiParent parent, const std::string& name, const std::string& content, int size, Vector2 position,
            Vector2 extent, Color color, TextAnchor alignment) {
    return menuui::label(parent, name, content, size, position, extent, color, alignment, /*bold*/ true);
}

Button* button(UiParent parent, const std::string& name, const std::string& caption, Vector2 position, Vector2 extent,
               Color face, std::function<void()> onClick) {
    return menuui::button(parent, name, caption, position, extent, face, std::move(onClick));
}

Slider* bar(UiParent parent, const std::string& name, Vector2 position, Vector2 extent) {
    Slider* s = createSlider(parent, name, position, extent, /*withHandle*/ false);
    s->interactable = false;
    s->transition = Transition::None;  // a bar is not a greyed-out control
    if (s->fillRect) s->fillRect->gameObject()->getComponent<Image>()->color = kGold;
    // Sets the starting value without raising the slider's change event, so building a bar
    // triggers no listener.
    s->setValueWithoutNotify(0);
    return s;
}

}  // namespace scenes::progressui
