/*
 * Turns a UTF-8 string into placed glyph quads. The text is decoded to code points, measured
 * through prefix sums, broken into lines and then aligned within an area. Drawing and measuring
 * share layoutAt, so they agree on line breaks and sizes for the same inputs. Metrics are taken in
 * window pixels and the results divided by the pixel scale, which gives layout units; arrange
 * chooses the font size first when bestFit is on.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

constexpr float kCaretWidth = 2;  // window pixels

struct Line {
    std::size_t from = 0, to = 0;  // code points [from, to)
    float width = 0;               // pixels
};

// Widths of runs of code points in O(1): prefix sums of advances and of kerning to the next.
class Advances {
public:
    Advances(Font& font, const std::vector<char32_t>& chars, float px) : advance_(chars.size() + 1), kern_(chars.size() + 1) {
        for (std::size_t i = 0; i < chars.size(); ++i) {
            // Entry i holds the sum before character i, which is why both arrays have one element
            // more than the text.
            advance_[i + 1] = advance_[i] + font.glyph(chars[i], px).advance;
            const float k = i + 1 < chars.size() ? font.kerning(chars[i], chars[i + 1], px) : 0;
            kern_[i + 1] = kern_[i] + k;
        }
    }
    float width(std::size_t from, std::size_t to) const {
        if (to <= from) return 0;
        // Kerning stops at to - 1 because the pair reaching past the run does not belong to it.
        // With advances 10, 12, 11 and kernings -1, -2, the first two characters measure 22 - 1 =
        // 21.
        return advance_[to] - advance_[from] + kern_[to - 1] - kern_[from];
    }

private:
    std::vector<float> advance_, kern_;
};

// Splits at "\n", then wraps each paragraph to maxWidth pixels (maxWidth <= 0: no wrapping)
// after the last space that fits, or inside a word too long for a whole line.
std::vector<Line> breakLines(const std::vector<char32_t>& chars, const Advances& adv, float maxWidth) {
    std::vector<Line> lines;
    // A wrapped line drops the spaces it was broken at; a paragraph's end keeps them (the caret follows them).
    auto emit = [&](std::size_t from, std::size_t to, bool trim = true) {
        while (trim && to > from && chars[to - 1] == U' ') --to;
        lines.push_back({from, to, adv.width(from, to)});
    };
    std::size_t begin = 0;
    // Runs one past the last character so that the end of the text closes a paragraph like a
    // newline. Even empty text therefore yields one line, which layoutAt relies on when it
    // subtracts 1 from the line count.
    for (std::size_t end = 0; end <= chars.size(); ++end) {
        if (end < chars.size() && chars[end] != U'\n') continue;
        std::size_t start = begin;
        std::size_t lastSpace = start;  // a space after some ink on this line; == start: none yet
        bool ink = false;
        std::size_t i = start;
        while (maxWidth > 0 && i < end) {
            if (chars[i] == U' ') {
                // Leading spaces are no break point; breaking there would emit a line without ink.
                if (ink) lastSpace = i;
                ++i;
                continue;
            }
            // The first visible character of a line is accepted even if it is too wide, so every
            // line makes progress in a very narrow area.
            if (ink && adv.width(start, i + 1) > maxWidth) {
                // With equal widths and room for four characters, "ab cd" overflows at d: the cut
                // falls at the space, index 2, and the next line starts at index 3. Without such a
                // space the word itself is cut before i.
                const std::size_t cut = lastSpace > start ? lastSpace : i;
                emit(start, cut);
                start = cut;
                while (start < end && chars[start] == U' ') ++start;
                // Scanning returns to the new line's start, since characters after the cut must be
                // measured again from there.
                lastSpace = i = start;
                ink = false;
                continue;
            }
            ink = true;
            ++i;
        }
        emit(start, end, false);
        begin = end + 1;
    }
    return lines;
}

}  // namespace

Font* Text::font() const {
    // Without an engine there is no font, and the measuring methods then return an empty layout or
    // 0.
    if (!Engine::exists()) return nullptr;
    return Engine::current().subsystem<UiSystem>().font(fontStyle);
}

Text::Layout Text::layoutAt(Font& font, int size, float pixelScale, const Rect& area, bool wrapToArea) const {
    // Measuring at the final pixel size makes line breaks match the glyphs as drawn, even where
    // the font's metrics do not scale evenly.
    const float px = static_cast<float>(size) * pixelScale;  // window pixels per em
    const std::vector<char32_t> chars = utf8::decode(text);
    const Advances adv(font, chars, px);
    const std::vector<Line> lines = breakLines(chars, adv, wrapToArea ? area.width * pixelScale : 0);

    const float ascent = font.ascent(px), descent = font.descent(px);
    const float lineStep = font.lineHeight(px) * lineSpacing;
    // Measured from the first line's ascent to the last line's descent, which is negative below
    // the baseline. Three lines with step 20, ascent 15 and descent -5 take 2 * 20 + 20 = 60.
    const float blockHeight = static_cast<float>(lines.size() - 1) * lineStep + (ascent - descent);
    const float areaW = area.width * pixelScale, areaH = area.height * pixelScale;
    // Alignment values run row by row, three columns each: 5 gives column 2 and row 1, meaning
    // right-aligned and vertically centred.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // Heights count up from the area's bottom. A block of 60 centred in an area of 100 has its top
    // at 80, leaving 20 above and below.
    const float top = row == 0 ? areaH : row == 1 ? (areaH + blockHeight) * 0.5f : blockHeight;

    Layout out;
    out.fontSizeUsed = size;
    out.lineCount = static_cast<int>(lines.size());
    out.caretHeight = (ascent - descent) / pixelScale;
    float minX = areaW, maxX = 0;
    // Work in window pixels from the area's lower-left corner, then turn into layout units.
    auto toLocal = [&](float x, float y) { return Vector2{area.x + x / pixelScale, area.y + y / pixelScale}; };
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        const float baseline = top - ascent - static_cast<float>(li) * lineStep;
        float pen = column == 0 ? 0 : column == 1 ? (areaW - line.width) * 0.5f : areaW - line.width;
        minX = std::min(minX, pen);
        maxX = std::max(maxX, pen + line.width);
        for (std::size_t i = line.from; i < line.to; ++i) {
            const Font::Glyph g = font.glyph(chars[i], px);
            // A glyph without a texture adds no quad but still advances the pen.
            if (g.texture) {
                const Vector2 p0 = toLocal(pen + g.x0, baseline + g.y0);
                const Vector2 p1 = toLocal(pen + g.x1, baseline + g.y1);
                out.glyphs.push_back({Rect{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y}, g.uv, g.texture, static_cast<int>(li)});
            }
            pen += g.advance;
            // Follows the same rule as Advances::width, so the pen ends at the measured line
            // width.
            if (i + 1 < line.to) pen += font.kerning(chars[i], chars[i + 1], px);
        }
        // The caret sits on the baseline after the last line's final character, trailing spaces
        // included.
        if (li + 1 == lines.size()) out.caret = toLocal(pen, baseline);
    }
    const Vector2 b0 = toLocal(minX, top - blockHeight), b1 = toLocal(maxX, top);
    out.bounds = {b0.x, b0.y, std::max(0.0f, b1.x - b0.x), b1.y - b0.y};
    return out;
}

Text::Layout Text::layoutText(float pixelScale) const {
    Font* f = font();
    if (!f) return {};
    const RectTransform* rt = rectTransform();
    const RectTransform::Layout placed = rt ? rt->layout() : RectTransform::Layout{};
    // A scale of zero or less asks for the scale of the text's own placement. The lower bound
    // keeps later divisions by it finite.
    if (pixelScale <= 0) pixelScale = std::max(1e-3f, placed.toScreen.uniformScale());
    return arrange(*f, pixelScale, placed.rect);
}

Text::Layout Text::arrange(Font& font, float pixelScale, const Rect& area) const {
    if (!bestFit) return layoutAt(font, fontSize, pixelScale, area, wrap);
    // The largest size that fits the rectangle, by bisection over [minSize, maxSize].
    int lo = std::max(1, minSize), hi = std::max(lo, maxSize);
    auto fits = [&](int size) {
        const Layout l = layoutAt(font, size, pixelScale, area, wrap);
        // The small tolerance keeps rounding errors from rejecting a size that fits exactly.
        return l.bounds.width <= area.width + 1e-3f && l.bounds.height <= area.height + 1e-3f;
    };
    while (lo < hi) {
        // Rounds up so that the range shrinks at each step. With lo 10 and hi 11, rounding down
        // would test 10 again and again without end.
        const int mid = (lo + hi + 1) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid - 1;
    }
    // If no size fits, the smallest one is used and the text overflows its area.
    return layoutAt(font, lo, pixelScale, area, wrap);
}

float Text::preferredWidth() const {
    Font* f = font();
    // Scale 1 gives the width in layout units, unwrapped and at fontSize even when bestFit is on.
    // The empty area only shifts the lines, so the width does not depend on the alignment.
    return f ? layoutAt(*f, fontSize, 1, Rect{}, false).bounds.width : 0;
}

float Text::preferredHeight() const {
    Font* f = font();
    return f ? layoutAt(*f, fontSize, 1, Rect{}, false).bounds.height : 0;
}

void Text::populate(UiPainter& p) {
    const Color c = drawColor();
    if (c.a <= 0) return;
    Font* f = p.ui().font(fontStyle);
    if (!f) return;
    const float scale = std::max(1e-3f, p.pixelScale());
    const Layout l = arrange(*f, scale, p.rect());
    for (const Glyph& g : l.glyphs) p.snappedQuad(g.quad, g.uv, g.texture, c);
    if (showCaret) {
        // Uses the size actually chosen, so the caret matches text sized by bestFit. The descent
        // is negative, which lowers the caret's bottom edge below the baseline.
        const float descent = f->descent(static_cast<float>(l.fontSizeUsed) * scale) / scale;
        // Dividing the width by the scale keeps the caret equally thick in window pixels at any
        // canvas scale.
        p.quad({l.caret.x, l.caret.y + descent, kCaretWidth / scale, l.caretHeight}, {0, 0, 1, 1},
               Texture::white().get(), c);
    }
}

}  // namespace engine
