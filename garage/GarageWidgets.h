#pragma once
// Small helpers the garage screens share for the widgets they show, hide and fill.
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace garage {

// Shows or hides a widget by activating its object; a missing widget is skipped.
template <class T>
void setShown(const engine::Ref<T>& widget, bool shown) {
    if (widget) widget->gameObject()->setActive(shown);
}

inline void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

inline void setText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (text) text->text = value;
}

// Gives the image on a widget's object the sprite `face`.
template <class T>
void setFace(const engine::Ref<T>& widget, const std::optional<engine::Sprite>& face) {
    if (!widget) return;
    if (auto* image = widget->gameObject()->template getComponent<engine::Image>()) image->sprite = face;
}

// One step of a bar or camera glide toward its target: t = speed × frame time, clamped to 0..1.
inline float glideWeight(float speed, float deltaTime) {
    const float t = speed * deltaTime;
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

}  // namespace garage
