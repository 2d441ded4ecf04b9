/*
 * Checks how text becomes glyph quads: line breaks, alignment, wrapping, best fit, UTF-8 and the
 * ink in the font atlas. Some tests ask a Text for its layout, which is in local layout units with
 * y growing upwards; others build the overlay and count the vertices that reach it. The glyph and
 * size checks depend on the installed font, so they compare positions, bounds and counts and avoid
 * exact letter shapes.
 */
#include <algorithm>
#include <set>

#include "tests/ui/UiTestSupport.h"

using namespace engine;
using uitest::UiTest;

namespace {

class UiText : public UiTest {
protected:
    // The canvas member is created before this body runs, so it first exists at the default window
    // size and then follows the change.
    UiText() { ui.setScreenSize({1920, 1080}); }
    Canvas* canvas = createCanvas("Canvas");

    // The glyph batches of the overlay (everything not drawn with the plain white texture).
    std::vector<UiVertex> glyphVertices() {
        // Runs a frame, builds the overlay and copies out the vertices of the batches that use
        // another texture than the white one. The copy matters because overlay() clears and reuses
        // its list on each call.
        frame();
        std::vector<UiVertex> out;
        const UiDrawList& list = overlay();
        for (const auto& b : list.batches)
            if (b.texture != Texture::white().get())
                for (int i = 0; i < b.vertexCount; ++i) out.push_back(list.vertices[b.firstVertex + i]);
        return out;
    }
};

TEST_F(UiText, AMultiLineStringPutsItsGlyphsOnTwoLines) {
    Text* t = createText(canvas, "Story", "Ride\nFlip", 60, {0, 0}, {800, 400});
    const std::vector<UiVertex> v = glyphVertices();
    ASSERT_EQ(v.size(), 8u * 6u) << "eight letters, one quad (two triangles) each";

    const Text::Layout l = t->layoutText();
    ASSERT_EQ(l.lineCount, 2);
    std::set<int> lines;
    // Start values beyond any real position, so the first glyph of each line replaces them. The
    // check for two distinct lines guards against a line without glyphs passing on these values.
    float firstLineBottom = 1e9f, secondLineTop = -1e9f;
    for (const Text::Glyph& g : l.glyphs) {
        lines.insert(g.line);
        if (g.line == 0) firstLineBottom = std::min(firstLineBottom, g.quad.y);
        if (g.line == 1) secondLineTop = std::max(secondLineTop, g.quad.y + g.quad.height);
    }
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_GT(firstLineBottom, secondLineTop) << "\"Flip\" sits entirely below \"Ride\"";
}

TEST_F(UiText, TheGlyphAtlasHasInkWhereTheLettersAre) {
    createText(canvas, "Title", "LEVEL COMPLETE", 80, {0, 0}, {1600, 200});
    const std::vector<UiVertex> v = glyphVertices();
    ASSERT_FALSE(v.empty());
    const Font* font = ui.font(FontStyle::Normal);
    ASSERT_NE(font, nullptr) << "DejaVu Sans is installed (fonts-dejavu-core)";
    ASSERT_FALSE(font->pages().empty());
    const Texture& atlas = *font->pages().front();
    // Sample the atlas inside the first glyph's uv rectangle: "L" is solid ink along its stem.
    const UiVertex& a = v[0];
    const UiVertex& c = v[2];
    int inked = 0, total = 0;
    // Steps one texel at a time in both directions, so each pixel of the glyph's cell is looked at
    // about once.
    for (float u = std::min(a.u, c.u); u < std::max(a.u, c.u); u += 1.0f / atlas.width())
        for (float w = std::min(a.v, c.v); w < std::max(a.v, c.v); w += 1.0f / atlas.height()) {
            const int x = static_cast<int>(u * atlas.width()), y = static_cast<int>(w * atlas.height());
            ++total;
            // Pixels take four bytes and the fourth is alpha, which holds the glyph's coverage;
            // more than half counts as ink.
            if (atlas.pixels()[(static_cast<std::size_t>(y) * atlas.width() + x) * 4 + 3] > 128) ++inked;
        }
    EXPECT_GT(total, 0);
    // A fifth is enough because an L leaves most of its cell empty.
    EXPECT_GT(inked, total / 5) << "the first glyph's atlas cell is drawn, not blank";
}

TEST_F(UiText, AlignmentPlacesTheLineInTheRectangle) {
    // Three anchors along the diagonal cover each column and each row once.
    struct Case {
        TextAnchor anchor;
        int column;  // 0 left, 1 centre, 2 right
        int row;     // 0 top, 1 middle, 2 bottom
    } cases[] = {{TextAnchor::UpperLeft, 0, 0}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2}};
    for (const Case& c : cases) {
        Text* t = createText(canvas, "T", "Cash", 50, {0, 0}, {1000, 500}, c.anchor);
        const Text::Layout l = t->layoutText();
        const Rect area = t->rectTransform()->rect();
        // Gaps between the text's bounds and the rectangle's edges, both in the text's local
        // units. An edge alignment brings one gap to zero, and centring makes the opposite two
        // equal.
        const float left = l.bounds.x - area.x, right = area.x + area.width - (l.bounds.x + l.bounds.width);
        const float bottom = l.bounds.y - area.y, top = area.y + area.height - (l.bounds.y + l.bounds.height);
        if (c.column == 0) {
            EXPECT_NEAR(left, 0, 0.5f);
        }
        if (c.column == 1) {
            EXPECT_NEAR(left, right, 0.5f);
        }
        if (c.column == 2) {
            EXPECT_NEAR(right, 0, 0.5f);
        }
        if (c.row == 0) {
            EXPECT_NEAR(top, 0, 0.5f);
        }
        if (c.row == 1) {
            EXPECT_NEAR(top, bottom, 0.5f);
        }
        if (c.row == 2) {
            EXPECT_NEAR(bottom, 0, 0.5f);
        }
        destroyImmediate(t->gameObject());
    }
}

TEST_F(UiText, LongLinesWrapAtSpacesInsideTheRectangle) {
    Text* t = createText(canvas, "Instruction", "Your bike have reset, play and enjoy", 40, {0, 0}, {300, 400});
    const Text::Layout l = t->layoutText();
    EXPECT_GT(l.lineCount, 2) << "a sentence wider than the box breaks into lines";
    for (const Text::Glyph& g : l.glyphs)
        EXPECT_LE(g.quad.x + g.quad.width, t->rectTransform()->rect().x + 300 + 0.5f) << "no glyph leaves the box";
    // The layout is computed afresh from the fields, so turning wrapping off shows without a
    // frame.
    t->wrap = false;
    EXPECT_EQ(t->layoutText().lineCount, 1) << "without wrapping it stays on one line";
}

TEST_F(UiText, BestFitShrinksTheTextUntilItFits) {
    Text* t = createText(canvas, "Reward", "100000", 200, {0, 0}, {300, 200});
    // The requested size of 200 now gives way to a search between minSize and maxSize, so the
    // result must lie in 10..200 and the bounds inside the 300 × 200 box.
    t->bestFit = true;
    t->minSize = 10;
    t->maxSize = 200;
    const Text::Layout l = t->layoutText();
    EXPECT_LT(l.fontSizeUsed, 200);
    EXPECT_GE(l.fontSizeUsed, 10);
    EXPECT_LE(l.bounds.width, 300.5f);
    EXPECT_LE(l.bounds.height, 200.5f);
    t->text = "1";
    EXPECT_GT(t->layoutText().fontSizeUsed, l.fontSizeUsed) << "a shorter text fits at a larger size";
}

TEST_F(UiText, Utf8TextDrawsOneGlyphPerCharacter) {
    createText(canvas, "Name", "Ünïcødé €", 40, {0, 0}, {800, 100});
    // The eight visible characters take 14 bytes in UTF-8, so reading the string byte by byte
    // would give 14 quads instead of 8.
    EXPECT_EQ(glyphVertices().size(), 8u * 6u) << "eight visible characters (the space draws nothing)";
}

TEST_F(UiText, TextIsCutAtTheWindowsPixelSize) {
    Text* t = createText(canvas, "Label", "Go", 60, {0, 0}, {400, 100});
    ui.setScreenSize({1280, 720});
    frame();
    const Text::Layout small = t->layoutText();
    ui.setScreenSize({1920, 1080});
    const Text::Layout large = t->layoutText();
    EXPECT_EQ(small.glyphs.size(), large.glyphs.size());
    // At 1280×720 one pixel is 1.5 layout units, so the tolerance of 1.6 allows a difference of
    // just one pixel from cutting the glyph at 40 px instead of 60.
    EXPECT_NEAR(small.glyphs[0].quad.height, large.glyphs[0].quad.height, 1.6f)
        << "in layout units a glyph is (nearly) the same size at every window size";
}

}  // namespace
