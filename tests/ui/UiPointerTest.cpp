/*
 * Drives buttons, sliders, scrollbars, scroll views and a custom pointer handler with simulated
 * fingers and a mouse, and checks which control reacts. A test queues touches on the input system,
 * runs frames so the UI turns them into clicks, tints and value changes, then reads the controls
 * or the counters its listeners bumped. Pointer positions are window pixels counted from the
 * bottom left, while the sizes given to the create helpers are layout units. Tests that set no
 * window size run at 1280×720, where a unit is two thirds of a pixel; the slider and scroll tests
 * set 1920×1080 so that the two agree.
 */
#include "engine/core/SceneManager.h"
#include "engine/ui/RectMask.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;
using uitest::UiTest;

namespace {

class UiPointer : public UiTest {
protected:
    // Created by a member initializer, so it runs after the base class has built the engine that
    // the canvas needs.
    Canvas* canvas = createCanvas("Canvas");
};

TEST_F(UiPointer, ATapOnAButtonRunsItsHandlers) {
    Button* play = createButton(canvas, "Play", "PLAY", {0, 0}, {300, 100});
    int first = 0, second = 0;
    play->onClick.addListener([&] { ++first; });
    play->onClick.addListener([&] { second += 10; });

    tap(play);
    EXPECT_EQ(first, 1) << "the button's handler runs once per tap";
    EXPECT_EQ(second, 10) << "every handler of the button runs";

    // The button covers about 540..740 × 327..393 in window pixels, so this corner point is well
    // clear of it.
    tap(Vector2{20, 20});
    EXPECT_EQ(first, 1) << "a tap beside the button does nothing";
}

TEST_F(UiPointer, AClickNeedsThePressAndTheReleaseOverTheButton) {
    Button* play = createButton(canvas, "Play", "", {0, 0}, {300, 100});
    int clicks = 0;
    play->onClick.addListener([&] { ++clicks; });
    const Vector2 centre = ui.screenCenterOf(play->rectTransform());

    // Press, move and release each get a frame of their own here, so the UI sees the finger at
    // both places instead of only at its last one.
    input.touchBegin(0, centre);
    frame();
    EXPECT_EQ(clicks, 0) << "pressing alone is not a click";
    input.touchMove(0, {5, 5});
    frame();
    input.touchEnd(0);
    frame();
    EXPECT_EQ(clicks, 0) << "sliding off the button before lifting cancels the click";

    // The reverse path: the release is over the button, but the press was not, so checking the
    // release point alone would wrongly count a click.
    input.touchBegin(0, {5, 5});
    frame();
    input.touchMove(0, centre);
    frame();
    input.touchEnd(0);
    frame();
    EXPECT_EQ(clicks, 0) << "a press that began elsewhere is not a click on the button";
}

TEST_F(UiPointer, TheHigherOfTwoOverlappingSiblingsTakesTheClick) {
    Button* below = createButton(canvas, "Below", "", {0, 0}, {400, 200});
    // Shares part of the lower button's area: in layout units from the canvas centre it spans
    // -50..150 across, the lower one -200..200.
    Button* above = createButton(canvas, "Above", "", {50, 0}, {200, 200});
    int belowClicks = 0, aboveClicks = 0;
    below->onClick.addListener([&] { ++belowClicks; });
    above->onClick.addListener([&] { ++aboveClicks; });

    tap(above);
    EXPECT_EQ(aboveClicks, 1) << "the later sibling is drawn on top and takes the tap";
    EXPECT_EQ(belowClicks, 0) << "the button underneath gets nothing";

    // The offset is in window pixels: 100 px is 150 units at this window size, which is left of
    // the upper button's edge at -50 and still inside the lower one's at -200.
    tap(ui.screenCenterOf(below->rectTransform()) + Vector2{-100, 0});
    EXPECT_EQ(belowClicks, 1) << "where only the lower button lies, it takes the tap";

    // Index 0 puts this button before its sibling, so the sibling is now drawn later. The tap goes
    // to a point both of them cover, so only the order decides.
    above->transform()->setSiblingIndex(0);
    tap(ui.screenCenterOf(above->rectTransform()));
    EXPECT_EQ(belowClicks, 2) << "after reordering, the other button is on top";
    EXPECT_EQ(aboveClicks, 1);
}

TEST_F(UiPointer, AnOpaquePanelOnAHigherCanvasBlocksWhatIsBelow) {
    Button* menuButton = createButton(canvas, "Menu", "", {0, 0}, {300, 100});
    int clicks = 0;
    menuButton->onClick.addListener([&] { ++clicks; });
    Canvas* popups = createCanvas("Popups", 10);
    // The backdrop has no click handler of its own; being hit is enough to keep the tap from the
    // menu.
    Image* shade = createPanel(popups, "Shade", Color{0, 0, 0, 0.5f});

    tap(menuButton);
    EXPECT_EQ(clicks, 0) << "a pop-up's backdrop on a higher canvas swallows the tap";

    shade->raycastTarget = false;
    tap(menuButton);
    EXPECT_EQ(clicks, 1) << "a graphic that is no raycast target lets the tap through";

    shade->raycastTarget = true;
    // The backdrop is a raycast target again, so the canvas order alone now decides who gets the
    // tap.
    popups->sortOrder = -1;
    tap(menuButton);
    EXPECT_EQ(clicks, 2) << "a canvas sorted below draws under the menu and takes nothing here";
}

TEST_F(UiPointer, ANonInteractableOrInactiveButtonTakesNoClicks) {
    Button* below = createButton(canvas, "Below", "", {0, 0}, {300, 100});
    // Same rectangle as the button below, so each tap in this test lands on both and the later
    // sibling has the first claim.
    Button* next = createButton(canvas, "Next", "", {0, 0}, {300, 100});
    int belowClicks = 0, nextClicks = 0;
    below->onClick.addListener([&] { ++belowClicks; });
    next->onClick.addListener([&] { ++nextClicks; });

    next->interactable = false;
    tap(next);
    EXPECT_EQ(nextClicks, 0) << "a non-interactable button ignores taps";
    EXPECT_EQ(belowClicks, 0) << "and still covers what lies beneath it";
    EXPECT_EQ(next->state(), SelectionState::Disabled);

    next->interactable = true;
    // Deactivating the object takes its graphic out of the way too, unlike clearing interactable,
    // which leaves it covering the lower button.
    next->gameObject()->setActive(false);
    tap(below);
    EXPECT_EQ(nextClicks, 0) << "an inactive button takes no taps";
    EXPECT_EQ(belowClicks, 1) << "the tap reaches the button under the hidden one";

    next->gameObject()->setActive(true);
    // Only the component is switched off here; the object and its graphic stay active. The check
    // looks at this button's count and leaves open where the tap goes instead.
    next->setEnabled(false);
    tap(next);
    EXPECT_EQ(nextClicks, 0) << "a disabled button component takes no taps";
}

TEST_F(UiPointer, AButtonDeactivatedByItsOwnClickDoesNotClickTwice) {
    Image* panel = createPanel(canvas, "Panel");
    Button* close = createButton(panel, "Close", "X", {0, 0}, {100, 100});
    int clicks = 0;
    close->onClick.addListener([&] {
        ++clicks;
        // Hides the button's parent while the button's own click is still being delivered, so the
        // dispatch has to cope with its target going inactive under it.
        panel->gameObject()->setActive(false);
    });
    tap(close);
    tap(close);
    EXPECT_EQ(clicks, 1) << "the second tap lands where the closed panel was";
}

TEST_F(UiPointer, TheButtonTintFollowsThePointer) {
    Button* b = createButton(canvas, "B", "", {0, 0}, {300, 100});
    Graphic* face = b->target();
    // The tint is brought up to date as frames run, so a frame passes before each reading of it.
    frame();
    EXPECT_EQ(face->tint, b->colors.normalColor);

    input.touchBegin(0, ui.screenCenterOf(b->rectTransform()));
    frame();
    EXPECT_EQ(b->state(), SelectionState::Pressed);
    EXPECT_EQ(face->tint, b->colors.pressedColor) << "a held button shows its pressed colour";
    // After the lift the tint must be the normal one, not the highlighted one: a finger that has
    // gone leaves no hover behind.
    input.touchEnd(0);
    frame(2);
    EXPECT_EQ(face->tint, b->colors.normalColor) << "released, it goes back to normal";

    // The mouse is fed to the UI system directly, not through the input system as touches are.
    // Moving it over the button is enough to highlight it; no button is pressed.
    ui.mouseMove(ui.screenCenterOf(b->rectTransform()));
    frame();
    EXPECT_EQ(b->state(), SelectionState::Highlighted);
    EXPECT_EQ(face->tint, b->colors.highlightedColor) << "the mouse over it highlights it";
    ui.mouseLeave();
    frame();
    EXPECT_EQ(b->state(), SelectionState::Normal);

    b->interactable = false;
    frame();
    EXPECT_EQ(face->tint, b->colors.disabledColor);
    EXPECT_EQ(face->drawColor().a, b->colors.disabledColor.a) << "the drawn colour carries the tint";
}

TEST_F(UiPointer, ASliderFollowsAPressAndADrag) {
    ui.setScreenSize({1920, 1080});
    Slider* s = createSlider(canvas, "Volume", {0, 0}, {1000, 40});  // track 460..1460
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> seen;
    s->onValueChanged.addListener([&](float v) { seen.push_back(v); });

    // The track begins at 460 and is 1000 px long, so 710 is (710 - 460) / 1000 = 0.25 of the way,
    // or 2.5 on the 0..10 range. In the same way 1210 gives 7.5, and 1900 would give 14.4 but is
    // held at 10.
    input.touchBegin(0, {710, 540});
    frame();
    EXPECT_NEAR(s->value(), 2.5f, 1e-3f) << "pressing a quarter along the track jumps there";
    input.touchMove(0, {1210, 560});
    frame();
    EXPECT_NEAR(s->value(), 7.5f, 1e-3f) << "dragging moves the value, off the bar's height too";
    input.touchMove(0, {1900, 540});
    frame();
    EXPECT_NEAR(s->value(), 10.0f, 1e-3f) << "dragging past the end stops at the maximum";
    input.touchEnd(0);
    frame();
    // One event each for the press and the two moves; the release changes nothing and must not
    // report. This is an ASSERT because back() on an empty vector is undefined.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen.back(), 10.0f, 1e-3f);

    const Rect fill = s->fillRect->screenRect();
    EXPECT_NEAR(fill.width, 1000, 0.5f) << "the fill spans the track at the maximum";
    // No frame runs between setting the value and reading the rectangles, so the fill and the
    // handle must follow at once. 4 of 10 is 400 px of track.
    s->setValue(4);
    EXPECT_NEAR(s->fillRect->screenRect().width, 400, 0.5f) << "the fill shows the value";
    EXPECT_NEAR(s->handleRect->screenCenter().x, 460 + 400, 0.5f) << "the handle sits at the value";

    s->wholeNumbers = true;
    // A drag from a point to itself is a press held still. 330 px along the track is 3.3, which
    // rounds to 3.
    drag({460 + 330, 540}, {460 + 330, 540}, 1);
    EXPECT_EQ(s->value(), 3.0f) << "whole numbers round the dragged value";

    s->interactable = false;
    // These points would mean 9 and more on an interactable slider, so an unchanged 3 shows the
    // drag was ignored.
    drag({460 + 900, 540}, {460 + 950, 540}, 2);
    EXPECT_EQ(s->value(), 3.0f) << "a non-interactable slider (a progress bar) ignores the finger";
}

TEST_F(UiPointer, ASliderFillsAndFollowsTheFingerInItsDirection) {
    ui.setScreenSize({1920, 1080});
    // Each bar is 800 px long and centred on (960, 540), so it runs 560..1360 across or 140..940
    // up. The press is 200 px in from the starting end, and the fill covers those 200 px: right to
    // left, it starts at 1360, is pressed at 1160 and fills 1160..1360.
    struct Case {
        UiDirection direction;
        Vector2 size;
        Vector2 press;  // a quarter of the way along, counted from the direction's start
        Rect fill;      // at that value
    } cases[] = {
        {UiDirection::LeftToRight, {800, 40}, {560 + 200, 540}, {560, 520, 200, 40}},
        {UiDirection::RightToLeft, {800, 40}, {1360 - 200, 540}, {1160, 520, 200, 40}},
        {UiDirection::BottomToTop, {40, 800}, {960, 140 + 200}, {940, 140, 40, 200}},
        {UiDirection::TopToBottom, {40, 800}, {960, 940 - 200}, {940, 740, 40, 200}},
    };
    for (const Case& c : cases) {
        Slider* s = createSlider(canvas, "Bar", {0, 0}, c.size, false);
        s->direction = c.direction;
        // The value range is left at its default, so the value reads directly as the fraction
        // 0.25.
        drag(c.press, c.press, 1);
        EXPECT_NEAR(s->value(), 0.25f, 1e-3f) << "direction " << static_cast<int>(c.direction);
        const Rect f = s->fillRect->screenRect();
        EXPECT_NEAR(f.x, c.fill.x, 0.5f) << "direction " << static_cast<int>(c.direction);
        EXPECT_NEAR(f.y, c.fill.y, 0.5f) << "direction " << static_cast<int>(c.direction);
        EXPECT_NEAR(f.width, c.fill.width, 0.5f) << "direction " << static_cast<int>(c.direction);
        EXPECT_NEAR(f.height, c.fill.height, 0.5f) << "direction " << static_cast<int>(c.direction);
        // Removed at once, because the next bar is created at the same place on the same canvas.
        destroyImmediate(s->gameObject());
    }
}

TEST_F(UiPointer, AScrollbarHandleIsDraggedAlongItsTrack) {
    ui.setScreenSize({1920, 1080});
    Scrollbar* bar = createScrollbar(canvas, "Bar", {0, 0}, {1000, 40});  // 460..1460
    // The handle takes this share of the track: 200 of 1000 px, so it covers 460..660 at value 0
    // and has 800 px left to travel.
    bar->size = 0.2f;
    // Called by hand because size is a plain field and no frame has run to place the handle before
    // it is read.
    bar->updateLayout();
    EXPECT_NEAR(bar->handleRect->screenRect().x, 460, 0.5f) << "value 0 puts the handle at the start";
    // Starts outside the 0..1 range, so a listener that never ran can't pass for one that reported
    // a value.
    float last = -1;
    bar->onValueChanged.addListener([&](float v) { last = v; });

    // Grab the handle at its middle (560) and move it by 400 px of the 800 px it can travel.
    drag({560, 540}, {960, 540}, 4);
    // 400 of the 800 px of travel is 0.5, which puts the handle's left edge at 460 + 400 = 860.
    EXPECT_NEAR(bar->value(), 0.5f, 1e-3f);
    EXPECT_NEAR(last, 0.5f, 1e-3f);
    EXPECT_NEAR(bar->handleRect->screenRect().x, 860, 0.5f);

    bar->setValue(1);
    EXPECT_NEAR(bar->handleRect->screenRect().x + bar->handleRect->screenRect().width, 1460, 0.5f)
        << "value 1 puts the handle at the end";
}

TEST_F(UiPointer, AScrollViewScrollsWhenDraggedEvenFromAButtonInIt) {
    ui.setScreenSize({1920, 1080});
    ScrollRect* view = createScrollView(canvas, "Levels", {0, 0}, {1000, 400});  // 460..1460 × 340..740
    // Three times the view's width: 1000 units show and 2000 stay hidden, and that hidden part is
    // the distance the list can scroll.
    view->content->sizeDelta = {3000, 0};
    Button* level = createButton(view->content.get(), "Level1", "1", {0, 0}, {200, 200});
    // Ties the button to the middle of the content's left edge, so it moves with the content and
    // starts out inside the view.
    level->rectTransform()->anchorAt({0, 0.5f});
    level->rectTransform()->anchoredPosition = {100, 0};
    int clicks = 0;
    level->onClick.addListener([&] { ++clicks; });
    frame();
    Scrollbar* bar = view->horizontalScrollbar.get();
    EXPECT_NEAR(bar->size, 1000.0f / 3000.0f, 1e-3f) << "the bar's handle shows the visible share";
    EXPECT_NEAR(bar->value(), 0.0f, 1e-4f) << "the list starts at its beginning";

    // Kept as a fixed window point. Later drags start here even after the content, and the button
    // with it, has moved away.
    const Vector2 start = ui.screenCenterOf(level->rectTransform());
    drag(start, start + Vector2{-500, 0}, 5);
    EXPECT_EQ(clicks, 0) << "a drag across a level button scrolls instead of pressing it";
    EXPECT_NEAR(view->content->screenRect().x, 460 - 500, 0.5f) << "the content followed the finger";
    // Gives the bar a frame to take over the view's new position before its value is read.
    frame();
    EXPECT_NEAR(bar->value(), 0.25f, 1e-3f) << "500 of 2000 hidden pixels scrolled";

    drag(start, start + Vector2{-5000, 0}, 5);
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 1.0f, 1e-3f) << "the list stops at its end";

    // Here control runs the other way: the bar is set and the view follows on the next frame.
    bar->setValue(0);
    frame();
    EXPECT_NEAR(view->content->screenRect().x, 460, 0.5f) << "setting the bar to 0 shows the start again";
    tap(level);
    EXPECT_EQ(clicks, 1) << "a plain tap on the button still clicks it";

    // The viewport clips: a button scrolled out of view cannot be pressed.
    bar->setValue(1);
    frame();
    tap(start);
    EXPECT_EQ(clicks, 1) << "a button scrolled out of the viewport takes no taps";
}

TEST_F(UiPointer, TwoFingersPressTwoControlsAtOnce) {
    // A minimal control that listens for pointer events without being a Button. The Image on the
    // same object gives it a graphic that the pointer can hit.
    struct HoldControl : public Component, public PointerHandler {
        bool held = false;
        void onPointerDown(const PointerEventData&) override { held = true; }
        void onPointerUp(const PointerEventData&) override { held = false; }
    };
    Image* throttle = createImage(canvas, "throttle", {600, -300}, {200, 200});
    Image* lean = createImage(canvas, "left", {-600, -300}, {200, 200});
    auto* t = throttle->gameObject()->addComponent<HoldControl>();
    auto* l = lean->gameObject()->addComponent<HoldControl>();

    // Both presses are queued before one frame runs, so they are handled together and must be kept
    // apart by finger number.
    input.touchBegin(1, ui.screenCenterOf(throttle->rectTransform()));
    input.touchBegin(2, ui.screenCenterOf(lean->rectTransform()));
    frame();
    EXPECT_TRUE(t->held && l->held) << "each finger holds its own control";
    input.touchEnd(1);
    frame(2);
    EXPECT_FALSE(t->held) << "lifting one finger lets go of its control only";
    EXPECT_TRUE(l->held);
    input.touchEnd(2);
    frame(2);
    EXPECT_FALSE(l->held);
}

TEST_F(UiPointer, RaycastReportsWhetherAPointIsOverTheUi) {
    Image* box = createImage(canvas, "Box", {0, 0}, {200, 200});
    EXPECT_EQ(ui.raycast(ui.screenCenterOf(box->rectTransform())), box);
    EXPECT_TRUE(ui.isPointerOverUi(ui.screenCenterOf(box->rectTransform())));
    EXPECT_FALSE(ui.isPointerOverUi({5, 5}));
    // Centred 300 units right of the box, it spans 200..400 while the box ends at 100, so the mask
    // leaves none of it to hit.
    Image* masked = createImage(box, "Overhang", {300, 0}, {200, 200});
    box->gameObject()->addComponent<RectMask>();
    EXPECT_EQ(ui.raycast(ui.screenCenterOf(masked->rectTransform())), nullptr)
        << "a child outside its masking parent is cut off";
}

TEST_F(UiPointer, ButtonsWorkAfterASceneLoadAndAKeptCanvasSurvivesIt) {
    int menuClicks = 0, keptClicks = 0;
    Canvas* kept = createCanvas("AdsCanvas", 50);
    // Only this canvas is marked to outlive the load. The fixture's canvas is not, so nothing
    // after the load may use it.
    dontDestroyOnLoad(kept->gameObject());
    Button* keptButton = createButton(kept, "Close", "X", {800, 400}, {100, 100});
    keptButton->onClick.addListener([&] { ++keptClicks; });
    // The builder runs when the scene is loaded, and loadScene(0) picks by position in the build
    // list, so this scene has to be the first entry.
    SceneManager::addToBuild("MainMenu", [&] {
        Canvas* menu = createCanvas("MenuCanvas");
        createButton(menu, "Play", "PLAY", {0, 0}, {300, 100})->onClick.addListener([&] { ++menuClicks; });
    });
    // The old button has the same place and size as the new scene's Play button, so the finger
    // lifts right over the new one. Only the press belonging to the old scene keeps that from
    // being a click.
    input.touchBegin(0, ui.screenCenterOf(createButton(canvas, "Old", "", {0, 0}, {300, 100})->rectTransform()));
    frame();  // a finger is down on the old scene's button when the scene changes
    SceneManager::loadScene(0);
    frame();
    input.touchEnd(0);
    frame(2);
    EXPECT_EQ(menuClicks, 0) << "a press begun in the old scene clicks nothing in the new one";

    // The middle of the 1280×720 window, where Play sits; the builder keeps no pointer to that
    // button to aim at.
    tap(Vector2{640, 360});
    EXPECT_EQ(menuClicks, 1) << "the new scene's button takes taps";
    tap(keptButton);
    EXPECT_EQ(keptClicks, 1) << "a canvas kept across the load still works";
}

}  // namespace
