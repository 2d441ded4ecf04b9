// A text's backing plate: drawn just before the text, fitted round its glyphs with the margin
// whatever the text says and however big the window is, and gone while the text is hidden or blank.
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBacking.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Sets up a timer text inside a bar, with its plate, and offers the two measurements the tests
// compare: the glyphs' extent taken from the text itself, and the plate's rectangle after a layout
// pass.
class UiTextBacking : public uitest::UiTest {
protected:
    UiTextBacking() {
        Canvas* canvas = createCanvas("Hud");
        RectTransform* bar = createUiObject(canvas, "bar", {0, 300}, {1600, 120});
        text = createText(bar, "timer", "TIME 0.00 s", 36, {-500, 0}, {400, 60});
        text->color = Color::white();
        plate = addTextBacking(text);
        frame();
    }

    // The glyphs' extent and the plate's rectangle, window pixels.
    Rect glyphs() const {
        // The text's bounds are in its own local units, so two opposite corners are carried to
        // window pixels through the object's layout. Taking the minimum and the absolute
        // difference keeps the rectangle right way round even if the mapping flips an axis; a
        // rotated text would not be measured correctly.
        const Text::Layout l = text->layoutText();
        const RectTransform::Layout placed = text->rectTransform()->layout();
        const Vector2 a = placed.toScreen.apply({l.bounds.x, l.bounds.y});
        const Vector2 b = placed.toScreen.apply({l.bounds.x + l.bounds.width, l.bounds.y + l.bounds.height});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
    }
    Rect plateRect() {
        overlay();  // lays the UI out as a drawn frame does
        return plate->rectTransform()->screenRect();
    }
    // The plate can be hidden through its component or through its object, so both are checked,
    // after a layout pass has had the chance to update them.
    bool plateDrawn() {
        overlay();
        return plate->enabled() && plate->gameObject()->activeInHierarchy();
    }

    Text* text = nullptr;
    Image* plate = nullptr;
};

TEST_F(UiTextBacking, ThePlateSitsJustUnderTheText) {
    ASSERT_NE(plate, nullptr);
    // Later siblings are drawn on top, so the plate has to share the text's parent and come
    // directly before it; anything between them could cover the plate.
    EXPECT_EQ(plate->transform()->parent(), text->transform()->parent());
    EXPECT_EQ(plate->transform()->siblingIndex() + 1, text->transform()->siblingIndex()) << "drawn just before it";
    EXPECT_FALSE(plate->raycastTarget) << "it takes no presses";
}

TEST_F(UiTextBacking, ThePlateFitsTheGlyphsWithItsMarginAtEveryWindowSize) {
    struct Case {
        const char* text;
        Vector2 window;
    } cases[] = {
        {"TIME 0.00 s", {1280, 720}},
        {"TIME 123.45 s", {1280, 720}},
        {"GO!", {1920, 1080}},
        {"PRESS 'R' TO RESTART", {2400, 1080}},
    };
    // One text and one plate serve the whole table, so the plate must refit when either the string
    // or the window changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui.setScreenSize(c.window);
        text->text = c.text;
        const Rect g = glyphs(), p = plateRect();
        // The margin is in layout units, so it is scaled to pixels: by 2/3 at 1280×720, by 1 at
        // 1920×1080 and by about 1.118 at 2400×1080.
        const float scale = text->rectTransform()->canvas()->scaleFactorFor(c.window);
        const Vector2 m = TextBacking::kDefaultMargin * scale;
        // The plate starts one margin outside the glyphs on the left and bottom, and is therefore
        // two margins wider and taller.
        EXPECT_NEAR(p.x, g.x - m.x, 0.5f);
        EXPECT_NEAR(p.y, g.y - m.y, 0.5f);
        EXPECT_NEAR(p.width, g.width + 2 * m.x, 0.5f);
        EXPECT_NEAR(p.height, g.height + 2 * m.y, 0.5f);
    }
}

TEST_F(UiTextBacking, NoPlateWhileTheTextIsHiddenOrBlank) {
    EXPECT_TRUE(plateDrawn());
    // Each entry can both apply and undo its state, so the cases start alike and the plate's
    // return is tested as well as its going. A single space counts as blank although the string
    // isn't empty.
    const struct {
        const char* state;
        std::function<void(bool)> set;
    } states[] = {
        {"blank", [this](bool on) { text->text = on ? " " : "TIME 0.00 s"; }},
        {"switched off", [this](bool on) { text->setEnabled(!on); }},
        {"its object hidden", [this](bool on) { text->gameObject()->setActive(!on); }},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        s.set(true);
        EXPECT_FALSE(plateDrawn());
        s.set(false);
        EXPECT_TRUE(plateDrawn()) << "back with the text";
    }
}

}  // namespace
