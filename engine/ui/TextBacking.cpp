/*
 * Keeps a plate image fitted to the glyphs a text shows. addTextBacking builds the plate beside
 * the text and links the two. From then on updateLayout lays out the text, carries its extent
 * through window space into the parent's space and places the plate there, or hides it when there
 * are no glyphs.
 */
#include "engine/ui/TextBacking.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {

void TextBacking::updateLayout() {
    auto* plate = getComponent<Image>();
    auto* rect = getComponent<RectTransform>();
    if (!plate || !rect) return;
    const Text* t = text.get();
    const bool shown = t && t->isActiveAndEnabled() && t->rectTransform() &&
                       t->text.find_first_not_of(" \n\t") != std::string::npos;
    // Non-empty glyphs imply shown, so t and its rectangle are non-null past the check below.
    // Hiding disables just the Image, so this component can show it again later.
    const Text::Layout glyphs = shown ? t->layoutText() : Text::Layout{};
    RectTransform* parent = rect->parentRect();
    if (glyphs.glyphs.empty() || !parent) {
        plate->setEnabled(false);
        return;
    }
    // The glyphs' extent in window pixels, then in the parent's own space.
    const RectTransform::Layout placed = t->rectTransform()->layout();
    const Rect b = glyphs.bounds;
    const Vector2 low = parent->screenToLocal(placed.toScreen.apply({b.x - margin.x, b.y - margin.y}));
    const Vector2 high =
        parent->screenToLocal(placed.toScreen.apply({b.x + b.width + margin.x, b.y + b.height + margin.y}));
    // Equal anchors make sizeDelta the full size: low.x -50 and high.x 70 give a centre of 10 and
    // a width of 120.
    rect->anchorMin = rect->anchorMax = parent->pivot;  // the parent's own origin
    rect->pivot = {0.5f, 0.5f};
    rect->anchoredPosition = {(low.x + high.x) / 2, (low.y + high.y) / 2};
    rect->sizeDelta = {std::fabs(high.x - low.x), std::fabs(high.y - low.y)};
    plate->setEnabled(true);
}

Image* addTextBacking(Text* text, Color color) {
    Transform* parent = text ? text->transform()->parent() : nullptr;
    if (!parent) return nullptr;
    RectTransform* rect = createUiObject(parent->gameObject(), text->gameObject()->name() + " backing");
    // Taking over the text's sibling index puts the plate ahead of it, so the plate is drawn
    // first.
    rect->transform()->setSiblingIndex(text->transform()->siblingIndex());
    auto* plate = rect->gameObject()->addComponent<Image>();
    plate->color = color;
    plate->raycastTarget = false;
    rect->gameObject()->addComponent<TextBacking>()->text = text;
    return plate;
}

}  // namespace engine
