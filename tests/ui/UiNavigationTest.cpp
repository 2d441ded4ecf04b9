// Keyboard and gamepad navigation: focus moves between the buttons in view, Enter presses,
// Esc presses the back button on top, and nothing happens outside a navigation area.
#include "engine/render/RenderSystem.h"
#include "engine/ui/BackButton.h"
#include "engine/ui/UiNavigation.h"
#include "tests/ui/UiTestSupport.h"

using namespace engine;

namespace {

// Sets up three buttons in an L shape inside a navigation area. Each click appends the button's
// name to one string, so a test can check which buttons were pressed, how often and in what order.
class UiNavigationTest : public uitest::UiTest {
protected:
    UiNavigationTest() {
        canvas = createCanvas("Menu");
        canvas->gameObject()->addComponent<UiNavigationArea>();
        //   [A]  [B]
        //   [C]
        a = make("A", {-300, 200});
        b = make("B", {300, 200});
        c = make("C", {-300, -200});
        // A first frame runs before the tests send input, so the new buttons have been laid out.
        frame();
    }
    Button* make(const std::string& name, Vector2 at, UiParent parent = nullptr) {
        // An empty parent stands for the canvas, while a test that builds a pop-up passes its
        // panel to have the button on top.
        Button* button = createButton(parent.transform ? parent : UiParent(canvas), name, name, at, {300, 120});
        button->onClick.addListener([this, name] { pressed += name; });
        return button;
    }
    // One full press: a frame with the key down and another after its release, so that calling
    // this again with the same key counts as a new press.
    void key(KeyCode k) {
        input.keyDown(k);
        frame();
        input.keyUp(k);
        frame();
    }
    UiNavigation& nav() { return engine.subsystem<UiNavigation>(); }

    Canvas* canvas = nullptr;
    Button *a = nullptr, *b = nullptr, *c = nullptr;
    std::string pressed;
};

TEST_F(UiNavigationTest, ArrowsMoveTheFocusAndEnterPressesTheFocusedButton) {
    key(KeyCode::RightArrow);
    EXPECT_EQ(nav().focused(), a) << "the first key shows the focus at the top left";
    struct Step {
        KeyCode key;
        // The second step to the right stays on B because the focus does not wrap round at the
        // edge, and S acts like the down arrow.
        Button* focus;
    } steps[] = {{KeyCode::RightArrow, b}, {KeyCode::RightArrow, b}, {KeyCode::LeftArrow, a},
                 {KeyCode::DownArrow, c},  {KeyCode::UpArrow, a},    {KeyCode::S, c}};
    for (const Step& s : steps) {
        key(s.key);
        EXPECT_EQ(nav().focused(), s.focus) << static_cast<int>(s.key);
    }
    key(KeyCode::Return);
    key(KeyCode::Space);
    EXPECT_EQ(pressed, "CC");
}

TEST_F(UiNavigationTest, TabStepsThroughTheButtonsInReadingOrderAndShiftTabBack) {
    const Button* forward[] = {a, b, c, a};
    for (const Button* want : forward) {
        key(KeyCode::Tab);
        EXPECT_EQ(nav().focused(), want) << "Tab goes A, B, C and round to A";
    }
    // key() releases only Tab, so Shift stays down through both steps. The focus is back on A by
    // now; the first step goes round to C and the second to B.
    input.keyDown(KeyCode::LeftShift);
    const Button* back[] = {c, b};
    for (const Button* want : back) {
        key(KeyCode::Tab);
        EXPECT_EQ(nav().focused(), want) << "Shift+Tab goes back";
    }
    input.keyUp(KeyCode::LeftShift);
    key(KeyCode::Return);
    EXPECT_EQ(pressed, "B");
}

TEST_F(UiNavigationTest, TheGamepadStickAndButtonsDriveTheFocus) {
    input.setStickAxis("Horizontal", 1);
    frame();
    // The stick has to return to the centre between pushes. The first push only shows the focus on
    // A and the second moves it to B; a stick held over would count once.
    input.setStickAxis("Horizontal", 0);
    frame();
    input.setStickAxis("Horizontal", 1);
    frame();
    EXPECT_EQ(nav().focused(), b) << "one step per push of the stick";
    input.setStickAxis("Horizontal", 0);
    input.joystickButtonDown(1, UiNavigation::kButtonA);
    frame();
    input.joystickButtonUp(1, UiNavigation::kButtonA);
    frame();
    EXPECT_EQ(pressed, "B");
}

TEST_F(UiNavigationTest, LockedHiddenAndCoveredButtonsAreSkipped) {
    b->interactable = false;
    // The first key shows the focus on A. The second finds no button to the right that can be
    // pressed, so the focus stays there.
    key(KeyCode::RightArrow);
    key(KeyCode::RightArrow);
    EXPECT_EQ(nav().focused(), a) << "B is locked";
    b->interactable = true;
    // A pop-up covers everything; only its own button can take the focus.
    Image* dim = createPanel(canvas, "Popup", Color{0, 0, 0, 0.5f});
    Button* ok = make("OK", {0, 0}, dim);
    // The pop-up has to go through a frame before the candidates reflect what it covers.
    frame();
    EXPECT_FALSE(nav().isCandidate(a));
    EXPECT_TRUE(nav().isCandidate(ok));
    key(KeyCode::RightArrow);
    EXPECT_EQ(nav().focused(), ok);
    dim->gameObject()->setActive(false);
    frame();
    EXPECT_FALSE(nav().isCandidate(ok));
    // B was unlocked above, so all three buttons are candidates again once the pop-up is hidden.
    EXPECT_EQ(nav().candidates().size(), 3u);
}

TEST_F(UiNavigationTest, EscapePressesTheBackButtonOnTop) {
    a->gameObject()->addComponent<BackButton>();
    key(KeyCode::Escape);
    EXPECT_EQ(pressed, "A");
    Image* dim = createPanel(canvas, "Popup", Color{0, 0, 0, 0.5f});
    Button* close = make("Close", {0, -300}, dim);
    close->gameObject()->addComponent<BackButton>();
    frame();
    key(KeyCode::Escape);
    // The string still holds the "A" of the first press, so a single "Close" added to it shows
    // that A was not pressed again.
    EXPECT_EQ(pressed, "AClose") << "the pop-up's back button, not the one below";
}

TEST_F(UiNavigationTest, KeysTypedIntoATextFieldDoNotPressButtons) {
    InputField* field = createInputField(canvas, "Name", "name", {300, -200}, {300, 120});
    frame();
    field->activateInputField();
    frame();
    // Outside a text field, Space would press a focused button and the arrow would show the focus.
    // The null focus afterwards shows that the field kept both keys from the navigation.
    key(KeyCode::Space);
    key(KeyCode::RightArrow);
    EXPECT_EQ(nav().focused(), nullptr);
    key(KeyCode::Return);  // ends the edit, nothing else
    EXPECT_EQ(pressed, "");
    EXPECT_EQ(ui.focusedInputField(), nullptr);
}

TEST_F(UiNavigationTest, OutsideANavigationAreaTheKeysDoNothing) {
    // The area is switched off but stays on the canvas, so its presence alone must not be enough
    // to make the keys work.
    canvas->gameObject()->getComponent<UiNavigationArea>()->setEnabled(false);
    key(KeyCode::RightArrow);
    key(KeyCode::Return);
    EXPECT_EQ(nav().focused(), nullptr);
    EXPECT_EQ(pressed, "");
}

TEST_F(UiNavigationTest, TheFocusFrameIsDrawnAroundTheFocusedButton) {
    auto& render = engine.subsystem<RenderSystem>();
    frame();
    // Nothing is focused yet, so this count is the overlay without a frame. The frame's quads are
    // added at the end, which lets the loop below start at this index to read them alone.
    const std::size_t before = render.overlay().vertices.size();
    key(KeyCode::DownArrow);
    ASSERT_EQ(render.overlay().vertices.size(), before + 4 * 6) << "four edges of two triangles each";
    // The frame lies just outside the focused button's rectangle.
    const Rect r = c->rectTransform()->screenRect();
    float minX = 1e9f, maxX = -1e9f;
    for (std::size_t i = before; i < render.overlay().vertices.size(); ++i) {
        minX = std::min(minX, render.overlay().vertices[i].x);
        maxX = std::max(maxX, render.overlay().vertices[i].x);
    }
    EXPECT_LT(minX, r.x);
    EXPECT_GT(maxX, r.x + r.width);
    // Both sides together add less than 30 pixels, which keeps the frame close to the button.
    EXPECT_LT(maxX - minX, r.width + 30);
}

}  // namespace
