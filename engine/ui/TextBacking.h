#pragma once
// TextBacking: a plate drawn under a text that fits the text's glyphs (plus a margin) whatever
// the text says, so that a text over the 3D scene (a race's timer, its countdown, a crash line)
// reads against bright snow and dark pines alike. It sits on an Image drawn just before the
// text and is shown only while the text is shown and not blank. It fits itself as the UI is
// laid out (a LayoutDriver), so it follows the text's changes and the window's size at once.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Image;
class Text;

class TextBacking : public Component, public LayoutDriver {
public:
    // Dark enough that white and the HUD's yellow keep a contrast ratio of 3 over white snow.
    inline static const Color kDefaultColor{0, 0, 0, 0.6f};
    static constexpr Vector2 kDefaultMargin{16, 4};  // layout units round the glyphs

    Ref<Text> text;
    Vector2 margin = kDefaultMargin;

    void updateLayout() override;
};

// Puts a plate of `color` under `text`: a new object in the text's parent, drawn just before it.
Image* addTextBacking(Text* text, Color color = TextBacking::kDefaultColor);

}  // namespace engine
