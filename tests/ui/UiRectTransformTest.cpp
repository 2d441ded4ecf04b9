/*
 * Checks where UI rectangles end up on screen, from anchors, pivot, position and size through
 * nesting and scaling to the canvas's fit to the window. The tests set layout fields and read
 * screenRect() straight away, mostly without running a frame, so the layout has to be worked out
 * from the current values. Most use a 1920×1080 window, where the canvas scale is 1 and expected
 * rectangles can be computed by hand as left, bottom, width and height, with y growing upwards.
 */
#include <cmath>

#include "tests/ui/UiTestSupport.h"

using namespace engine;
using uitest::UiTest;

namespace {

// Compares edge by edge with a hundredth of a pixel to spare, since scaled layouts give fractions
// such as 706.67. The label tells apart the cases of a table.
void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.01f) << what << ": left edge";
    EXPECT_NEAR(got.y, want.y, 0.01f) << what << ": bottom edge";
    EXPECT_NEAR(got.width, want.width, 0.01f) << what << ": width";
    EXPECT_NEAR(got.height, want.height, 0.01f) << what << ": height";
}

class UiRectTransform : public UiTest {};

TEST_F(UiRectTransform, AnchorsPivotAndSizePlaceTheRectangleOnScreen) {
    // At 1920×1080 a layout unit is one pixel, so screen rectangles read as layout values.
    ui.setScreenSize({1920, 1080});
    Canvas* canvas = createCanvas("Canvas");
    // The size is the span between the anchors plus sizeDelta, and the pivot lands at the anchor
    // point plus the position. For the top-right case with its pivot there: (1920, 1080) + (-10,
    // -10) = (1910, 1070), less the full size of 100 × 40, gives (1810, 1030). With stretched
    // anchors sizeDelta is added to the span, so -40 leaves 1880 × 1040, 20 in from each side.
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, position, size;
        Rect screen;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {860, 490, 200, 100}},
        {"centred, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {200, 100}, {960, 440, 200, 100}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {50, 60}, {10, 20, 50, 60}},
        {"top-right corner, pivot there", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {1810, 1030, 100, 40}},
        {"top-right anchor, centre pivot", {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {100, 40}, {1870, 1060, 100, 40}},
        {"stretched full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1920, 1080}},
        {"stretched, 20 inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {20, 20, 1880, 1040}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 120}, {0, 960, 1920, 120}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 960, 1080}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = createUiObject(canvas, c.what);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        expectRect(rt->screenRect(), c.screen, c.what);
    }
}

TEST_F(UiRectTransform, NestedRectanglesLayOutInsideTheirParent) {
    ui.setScreenSize({1920, 1080});
    Canvas* canvas = createCanvas("Canvas");
    RectTransform* panel = createUiObject(canvas, "Panel", {0, 0}, {800, 600});  // 560..1360 × 240..840
    RectTransform* corner = createUiObject(panel, "Corner", {0, 0}, {100, 50});
    // The pivot moves to that corner along with the anchors: the child's right edge meets the
    // panel's at 1360, so its left edge is 1360 - 100 = 1260.
    corner->anchorAt({1, 0});  // bottom-right of the panel
    expectRect(corner->screenRect(), {1260, 240, 100, 50}, "child in the panel's bottom-right corner");
    RectTransform* inner = createUiObject(corner, "Inner");
    // Takes 10 off the left and right and 5 off the bottom and top, leaving 80 × 40 of the 100 ×
    // 50 parent.
    inner->stretch(10, 5, 10, 5);
    expectRect(inner->screenRect(), {1270, 245, 80, 40}, "grandchild stretched with margins");

    panel->anchoredPosition = {100, 0};
    expectRect(inner->screenRect(), {1370, 245, 80, 40}, "moving the panel moves what is inside");
    // The panel's centre is at (1060, 540) after the move, so doubling 800 × 600 about it reaches
    // from 260 to 1860 across and from -60 up, past the window's bottom edge.
    panel->transform()->setLocalScale({2, 2, 1});
    expectRect(panel->screenRect(), {260, -60, 1600, 1200}, "a scaled panel grows about its pivot");
}

TEST_F(UiRectTransform, TheCanvasScalesItsReferenceResolutionToTheWindow) {
    Canvas* canvas = createCanvas("Canvas");
    RectTransform* bar = createUiObject(canvas, "TopBar", {0, 0}, {0, 120});
    bar->setAnchors({0, 1}, {1, 1});
    bar->pivot = {0.5f, 1};
    RectTransform* button = createUiObject(canvas, "Button", {300, 0}, {400, 100});

    struct Case {
        Vector2 screen;
        float scale;
        Rect bar, button;
    } cases[] = {
        {{1920, 1080}, 1.0f, {0, 960, 1920, 120}, {1060, 490, 400, 100}},
        {{1280, 720}, 2.0f / 3.0f, {0, 640, 1280, 80}, {706.67f, 326.67f, 266.67f, 66.67f}},
        {{3840, 2160}, 2.0f, {0, 1920, 3840, 240}, {2120, 980, 800, 200}},
    };
    // The same objects are measured at each window size with no frame in between, so a cached
    // scale or rectangle would show up here.
    for (const Case& c : cases) {
        ui.setScreenSize(c.screen);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
        expectRect(bar->screenRect(), c.bar, "top bar stretched across the window");
        expectRect(button->screenRect(), c.button, "button right of centre");
    }
    // A wider phone: match 0.5 takes the geometric mean of the width and height ratios.
    ui.setScreenSize({2400, 1080});
    // The width ratio is 1.25 and the height ratio 1, so the scale is the root of 1.25 × 1, about
    // 1.118.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(2400.0f / 1920.0f), 1e-4f);
    canvas->matchWidthOrHeight = 1;
    EXPECT_NEAR(canvas->scaleFactor(), 1.0f, 1e-4f) << "matching the height keeps 1080 rows";
}

TEST_F(UiRectTransform, HeadlessTheWindowIsTheNullRenderersSize) {
    Canvas* canvas = createCanvas("Canvas");
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(ui.screenSize(), (Vector2{1280, 720}));
    RectTransform* full = createUiObject(canvas, "Full");
    // Without arguments there are no margins. The canvas is 1920 × 1080 units here, and its scale
    // of 2/3 brings that to the window's 1280 × 720.
    full->stretch();
    expectRect(full->screenRect(), {0, 0, 1280, 720}, "a stretched panel covers the null renderer's window");
    const Vector2 c = ui.screenCenterOf(full);
    EXPECT_NEAR(c.x, 640, 0.01f);
    EXPECT_NEAR(c.y, 360, 0.01f);
}

TEST_F(UiRectTransform, OffsetsMoveOneEdgeAndKeepTheOther) {
    ui.setScreenSize({1920, 1080});
    Canvas* canvas = createCanvas("Canvas");
    RectTransform* rt = createUiObject(canvas, "Box", {0, 0}, {200, 100});
    // Offsets are measured from the anchor, here the canvas centre at (960, 540). The box starts
    // at -100..100 across, so a minimum of -150 puts its left edge at 810 while the right one
    // stays at 1060, making it 250 wide.
    rt->setOffsetMin({-150, -50});
    expectRect(rt->screenRect(), {810, 490, 250, 100}, "left edge pulled out by 50");
    rt->setOffsetMax({150, 100});
    expectRect(rt->screenRect(), {810, 490, 300, 150}, "top-right edge pushed out");
    // The minimum set first must survive setting the maximum.
    EXPECT_NEAR(rt->offsetMin().x, -150, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, 100, 1e-4f);
}

}  // namespace

namespace {

TEST_F(UiRectTransform, ATransformPositionOnAUiObjectIsIgnoredWithAWarning) {
    ui.setScreenSize({1920, 1080});
    Canvas* canvas = createCanvas("Canvas");
    RectTransform* card = createUiObject(canvas, "GameCard", {0, 0}, {200, 200});
    // Moves the object through its Transform, which the layout leaves out: the card stays centred
    // with its left edge at 960 - 100 = 860.
    card->transform()->setLocalPosition({-500, 0, 0});
    // Drops what was logged before, so the count below covers these three frames only. A warning
    // given on each frame would count 3.
    Debug::clearCapture();
    frame(3);
    EXPECT_NEAR(card->screenRect().x, 860, 0.01f) << "anchoredPosition alone places a UI object";
    int warnings = 0;
    for (const std::string& line : Debug::captured())
        if (line.find("'GameCard' has a Transform local position") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1) << "the mistake is reported once, not every frame";
}

}  // namespace
