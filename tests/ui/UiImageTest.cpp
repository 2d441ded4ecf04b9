/*
 * Checks the triangles that UI images send to the overlay: their colour, extent, area, texture
 * range and order. A test places images on a canvas, sets fields on them and calls draw(), which
 * runs a frame and returns the draw list; area() and bounds() then reduce that list to numbers
 * with a known answer. draw() returns a reference, not a copy, so a list should be read before the
 * next frame is drawn.
 */
#include <cmath>

#include "tests/ui/UiTestSupport.h"

using namespace engine;
using uitest::UiTest;

namespace {

// The screen is fixed at 1920 by 1080, so an image at {0, 0} is centred on (960, 540) and the
// expected pixel positions can be worked out by hand. Screen y grows upwards.
class UiImage : public UiTest {
protected:
    UiImage() { ui.setScreenSize({1920, 1080}); }
    Canvas* canvas = createCanvas("Canvas");

    // The triangles the image emits (it is the only graphic on the canvas).
    const UiDrawList& draw() {
        // Changed fields reach the overlay only when a frame is drawn, so the frame has to come
        // before the list is fetched.
        frame();
        return overlay();
    }
    // Adds up half the absolute cross product of each triangle, so the winding does not matter,
    // but overlapping triangles count twice. For a 200 by 100 quad each half gives 200 * 100 / 2 =
    // 10000, together 20000. The loop condition also copes with an empty list.
    static float area(const UiDrawList& list) {
        float sum = 0;
        for (std::size_t i = 0; i + 2 < list.vertices.size(); i += 3) {
            const UiVertex &a = list.vertices[i], &b = list.vertices[i + 1], &c = list.vertices[i + 2];
            sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return sum;
    }
    // An empty list gives a width of about -2e9, so callers that may draw nothing have to test for
    // that first.
    static Rect bounds(const UiDrawList& list) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UiVertex& v : list.vertices) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

TEST_F(UiImage, ASimpleImageIsOneQuadInItsColour) {
    Image* img = createImage(canvas, "Box", {0, 0}, {200, 100}, Color{1, 0, 0, 1});
    const UiDrawList& list = draw();
    ASSERT_EQ(list.vertices.size(), 6u);
    EXPECT_EQ(list.batches.at(0).texture, Texture::white().get()) << "a plain colour uses the white texture";
    EXPECT_EQ(list.vertices[0].color, (Color{1, 0, 0, 1}));
    EXPECT_NEAR(area(list), 200 * 100, 0.5f);
    img->color.a = 0;
    EXPECT_TRUE(draw().vertices.empty()) << "a fully transparent image draws nothing";
}

TEST_F(UiImage, AHorizontalFillCoversTheFillAmountFromItsOrigin) {
    Image* bar = createImage(canvas, "Waiting", {0, 0}, {400, 100});  // 760..1160
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    // The bar is 400 wide and centred on 960, so it covers 760..1160. A quarter is 100 wide: from
    // the left it starts at 760, from the right at 1160 - 100 = 1060. A fill of 1.5 has to be
    // limited to the full bar.
    struct Case {
        FillOrigin origin;
        float fill;
        float left, width;
    } cases[] = {
        {FillOrigin::Left, 0, 0, 0},        {FillOrigin::Left, 0.25f, 760, 100},  {FillOrigin::Left, 1, 760, 400},
        {FillOrigin::Right, 0.25f, 1060, 100}, {FillOrigin::Right, 1, 760, 400}, {FillOrigin::Left, 1.5f, 760, 400},
    };
    for (const Case& c : cases) {
        bar->fillOrigin = c.origin;
        bar->fillAmount = c.fill;
        const UiDrawList& list = draw();
        if (c.width == 0) {
            EXPECT_TRUE(list.vertices.empty()) << "an empty bar draws nothing";
            continue;
        }
        const Rect b = bounds(list);
        EXPECT_NEAR(b.x, c.left, 0.01f) << "fill " << c.fill;
        EXPECT_NEAR(b.width, c.width, 0.01f) << "fill " << c.fill;
        EXPECT_NEAR(b.height, 100, 0.01f);
    }
}

TEST_F(UiImage, AFilledSpriteShowsTheMatchingPartOfTheTexture) {
    auto tex = std::make_shared<Texture>(64, 32, Color::white());
    Image* bar = createSpriteImage(canvas, "Bar", Sprite{tex, {0, 0, 1, 1}}, {0, 0});
    EXPECT_EQ(bar->rectTransform()->sizeDelta, (Vector2{64, 32})) << "native size is the sprite's pixels";
    bar->type = ImageType::Filled;
    // Neither the fill method nor the origin is set in this test, so the result also depends on
    // the values they start with.
    bar->fillAmount = 0.25f;
    const UiDrawList& list = draw();
    float maxU = 0;
    // The largest u tells cropping from squeezing: a whole sprite squashed into a quarter of the
    // width would still reach u = 1.
    for (const UiVertex& v : list.vertices) maxU = std::max(maxU, v.u);
    EXPECT_NEAR(maxU, 0.25f, 1e-4f) << "a quarter bar shows the left quarter of the sprite";
    EXPECT_EQ(list.batches.at(0).texture, tex.get());
}

TEST_F(UiImage, ARadialFillSweepsClockwiseFromTheTop) {
    Image* dial = createImage(canvas, "Dial", {0, 0}, {200, 200});  // 860..1060 × 440..640
    dial->type = ImageType::Filled;
    dial->fillMethod = FillMethod::Radial360;
    dial->fillOrigin = FillOrigin::Top;
    // The sweep is cut at the corners of the square, which lie at 1/8, 3/8, 5/8 and 7/8 of a turn.
    // Half a turn passes two corners and needs 3 triangles; a full turn passes four and needs 5.
    // In a square, a sweep that ends on a multiple of 1/8 covers exactly that share of the area:
    // 0.125 gives 5000 of 40000.
    struct Case {
        float fill;
        float areaShare;
        int triangles;
    } cases[] = {{0, 0, 0}, {0.125f, 0.125f, 1}, {0.25f, 0.25f, 2}, {0.5f, 0.5f, 3}, {1, 1, 5}};
    for (const Case& c : cases) {
        dial->fillAmount = c.fill;
        const UiDrawList& list = draw();
        EXPECT_EQ(static_cast<int>(list.vertices.size()), c.triangles * 3) << "fill " << c.fill;
        EXPECT_NEAR(area(list), c.areaShare * 200 * 200, 1.0f) << "fill " << c.fill;
    }
    // A quarter clockwise from the top covers the upper-right quarter only.
    dial->fillAmount = 0.25f;
    const Rect b = bounds(draw());
    EXPECT_NEAR(b.x, 960, 0.01f);
    EXPECT_NEAR(b.y, 540, 0.01f);
    EXPECT_NEAR(b.width, 100, 0.01f);
    EXPECT_NEAR(b.height, 100, 0.01f);
    dial->fillClockwise = false;
    const Rect ccw = bounds(draw());
    EXPECT_NEAR(ccw.x, 860, 0.01f) << "counter-clockwise, the quarter is the upper-left one";
}

TEST_F(UiImage, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    auto tex = std::make_shared<Texture>(100, 50, Color::white());
    Image* icon = createImage(canvas, "Icon", {0, 0}, {400, 400});
    icon->sprite = Sprite{tex, {0, 0, 1, 1}};
    icon->preserveAspect = true;
    // The scale is the smaller of 400 / 100 = 4 and 400 / 50 = 8, so the sprite becomes 400 by
    // 200.
    const Rect b = bounds(draw());
    EXPECT_NEAR(b.width, 400, 0.01f);
    EXPECT_NEAR(b.height, 200, 0.01f) << "a 2:1 sprite in a square keeps 2:1";
}

TEST_F(UiImage, CanvasesDrawInSortOrderAndChildrenOverParents) {
    // This canvas gets its image before the other one does, so drawing in the order of creation
    // would put blue first and fail below.
    Canvas* top = createCanvas("Top", 5);
    createImage(top, "TopImage", {0, 0}, {10, 10}, Color{0, 0, 1, 1});
    Image* parent = createImage(canvas, "Parent", {0, 0}, {50, 50}, Color{1, 0, 0, 1});
    createImage(parent, "Child", {0, 0}, {20, 20}, Color{0, 1, 0, 1});
    const UiDrawList& list = draw();
    // Three quads of 6 vertices each, so the quads begin at 0, 6 and 12.
    ASSERT_EQ(list.vertices.size(), 18u);
    EXPECT_EQ(list.vertices[0].color, (Color{1, 0, 0, 1})) << "the parent first";
    EXPECT_EQ(list.vertices[6].color, (Color{0, 1, 0, 1})) << "its child over it";
    EXPECT_EQ(list.vertices[12].color, (Color{0, 0, 1, 1})) << "the higher canvas last, on top";
    top->gameObject()->setActive(false);
    EXPECT_EQ(draw().vertices.size(), 12u) << "an inactive canvas draws nothing";
}

}  // namespace
