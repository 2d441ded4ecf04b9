#pragma once
// Text: a string drawn in DejaVu Sans inside the rectangle. "\n" breaks lines; long lines
// wrap at spaces (or anywhere inside a word too long for a line) when wrap is on. Text that
// is taller than the rectangle is still drawn (it overflows); bestFit instead picks the
// largest size from maxSize down to minSize that fits. UTF-8.
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }

    std::string text;
    int fontSize = 14;  // layout units per em
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool wrap = true;
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;
    // A text caret after the last character (an input field shows it while editing).
    bool showCaret = false;

    // The text laid out in the rectangle, in layout units relative to the pivot.
    struct Glyph {
        Rect quad;
        Rect uv;
        const Texture* texture;
        int line;
    };
    struct Layout {
        std::vector<Glyph> glyphs;
        int lineCount = 0;
        int fontSizeUsed = 0;
        Vector2 caret;        // pen position after the last character, on its baseline
        float caretHeight = 0;  // ascent minus descent
        Rect bounds;          // the lines' extent
    };
    // `pixelScale` is window pixels per layout unit (glyphs are cut for it); 0 = the current one.
    Layout layoutText(float pixelScale = 0) const;
    // Size the text needs at fontSize without wrapping, layout units.
    float preferredWidth() const;
    float preferredHeight() const;

    void populate(UiPainter& painter) override;

private:
    Font* font() const;
    Layout arrange(Font& font, float pixelScale, const Rect& area) const;  // fontSize or best fit
    Layout layoutAt(Font& font, int size, float pixelScale, const Rect& area, bool wrapToArea) const;
};

}  // namespace engine
