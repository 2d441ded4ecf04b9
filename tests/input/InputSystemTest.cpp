/*
 * Feeds key, stick, touch and joystick events into the input system and reads them back through
 * the static queries that game code uses. Events are sent first and a tick of the engine then
 * makes them visible, so nearly every check follows a call to frame(). Pressed, released and touch
 * phase states move on with each tick, which makes the number of frames between two checks part of
 * the test. Focus is the exception and changes at once.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"

using namespace engine;

namespace {

class InputTest : public ::testing::Test {
protected:
    Engine engine;
    // Declared after the engine, because members are built in order and the engine has to exist
    // before its input system is looked up.
    InputSystem& input = Input::system();
    void frame() { engine.tick(1.0f / 60.0f); }
};

TEST_F(InputTest, KeysArePressedForOneFrameAndHeldUntilReleased) {
    input.keyDown(KeyCode::R);
    frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::getKey(KeyCode::R));
    frame();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::R)) << "pressed-this-frame lasts one frame";
    EXPECT_TRUE(Input::getKey(KeyCode::R));
    input.keyUp(KeyCode::R);
    frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::R));
    EXPECT_FALSE(Input::getKey(KeyCode::R));
}

TEST_F(InputTest, VirtualAxesCombineKeysButtonsAndSticks) {
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        float button;
        float stick;
        float horizontal;
    } cases[] = {
        {"nothing", {}, 0, 0, 0},
        {"right arrow", {KeyCode::RightArrow}, 0, 0, 1},
        {"A key", {KeyCode::A}, 0, 0, -1},
        {"left and right cancel", {KeyCode::LeftArrow, KeyCode::D}, 0, 0, 0},
        {"on-screen button", {}, -1, 0, -1},
        {"small stick is dead zone", {}, 0, 0.2f, 0},
        {"stick pushed", {}, 0, 0.7f, 1},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) input.keyDown(k);
        input.setVirtualAxis("Horizontal", c.button);
        input.setStickAxis("Horizontal", c.stick);
        frame();
        EXPECT_EQ(CrossPlatformInput::getAxisRaw("Horizontal"), c.horizontal) << c.what;
        // Keys stay held until released, so without this and the extra frame they would count in
        // the next row. The button and stick values are simply overwritten by each row.
        for (KeyCode k : c.keys) input.keyUp(k);
        frame();
    }
    input.keyDown(KeyCode::W);
    frame();
    EXPECT_EQ(CrossPlatformInput::getAxisRaw("Vertical"), 1.0f);
}

TEST_F(InputTest, TouchPhasesAdvanceEachFrame) {
    input.touchBegin(0, {10, 10});
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    input.touchMove(0, {20, 15});
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::getTouch(0).deltaPosition, (Vector2{10, 5}));
    input.touchEnd(0);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled) << "out-of-range touch reads as canceled";
}

TEST_F(InputTest, QuickTapIsSeenAsBeganOnce) {
    input.touchBegin(3, {1, 1});
    // Both events arrive before a single tick. The end is held back to the next frame, so a tap
    // shorter than a frame is still seen to begin.
    input.touchEnd(3);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
}

TEST_F(InputTest, SingleTouchModeKeepsOnlyTheFirstFinger) {
    Input::setMultiTouchEnabled(false);
    input.touchBegin(0, {1, 1});
    input.touchBegin(1, {2, 2});
    frame();
    EXPECT_EQ(Input::touchCount(), 1);
    Input::setMultiTouchEnabled(true);
    // Finger 1 has to begin again: its first touch was dropped while multi-touch was off, not kept
    // for later.
    input.touchBegin(1, {2, 2});
    frame();
    EXPECT_EQ(Input::touchCount(), 2);
}

TEST_F(InputTest, JoystickButtonsAndFocus) {
    input.joystickButtonDown(1, 2);
    frame();
    EXPECT_TRUE(Input::getJoystickButton(1, 2));
    EXPECT_FALSE(Input::getJoystickButton(1, 1));
    EXPECT_FALSE(Input::getJoystickButton(2, 2));
    // Starts as true so that only a callback with false can change it; with no frame in between,
    // it must run inside setFocus.
    bool seen = true;
    input.onFocusChanged([&](bool f) { seen = f; });
    input.setFocus(false);
    EXPECT_FALSE(seen);
    EXPECT_FALSE(input.focused());
}

}  // namespace
