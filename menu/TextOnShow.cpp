/*
 * Each enabling writes the function's result to the widget, if both exist.
 */
#include "menu/TextOnShow.h"

void TextOnShow::OnEnable() {
    if (!text) return;
    if (engine::Text* widget = gameObject()->getComponent<engine::Text>()) widget->text = text();
}
