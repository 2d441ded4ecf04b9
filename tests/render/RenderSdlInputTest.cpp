// The SDL input source: what a desktop player's keyboard, mouse, touch screen and game
// controller become in the engine's input model. Events are fed as SDL would deliver them;
// the controller is an SDL virtual controller, so the real SDL controller path runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SdlInputSource.h"

using namespace engine;

namespace {

// Feeds hand-made SDL events to an SdlInputSource and reads the result through the engine's Input
// calls. send() passes an event straight to the source, which writes into the engine's
// InputSystem, and frame() ticks the engine so that key states and touch phases become readable.
// Focus callbacks and quit requests are visible without a tick. The controller test differs: it
// registers a source with the InputSystem and drives an SDL virtual device, so its events arrive
// during the tick.
class RenderSdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::setEcho(false);
        // Window size and pixel size are equal here, so mouse coordinates keep their scale and
        // only y is flipped. The high-density test sets its own sizes.
        source.setViewSize(1280, 720, 1280, 720);
    }
    void send(const SDL_Event& e) { source.handle(e, input()); }
    void frame() { engine.tick(1.0f / 60); }
    InputSystem& input() { return engine.subsystem<InputSystem>(); }

    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
        // Value initialisation clears the event, so fields a test does not set read as zero
        // instead of stack garbage.
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // SDL_Event is a union, so motion and button events have to fill different members. A which of
    // 0 stands for a real mouse here; SDL_TOUCH_MOUSEID marks the copies SDL makes from touches.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.x = x;
            e.button.y = y;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.which = which;
        }
        return e;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 with y downwards, unlike the
    // mouse. The touchId is fixed, so fingers differ by fingerId alone.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }

    Engine engine;
    // This source is not registered with the InputSystem; it sees only what send() hands it.
    SdlInputSource source;
};

}  // namespace

// Several SDL keys share one engine key: Escape and the Android back key, both Enter keys, and
// keypad digits with the top row. A key without a mapping gives None.
TEST_F(RenderSdlInputTest, KeysTheGameUsesMapToEngineKeys) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    const Case cases[] = {
        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_a, KeyCode::A},          {SDLK_w, KeyCode::W},
        {SDLK_s, KeyCode::S},            {SDLK_d, KeyCode::D},          {SDLK_r, KeyCode::R},
        {SDLK_c, KeyCode::C},            {SDLK_z, KeyCode::Z},          {SDLK_SPACE, KeyCode::Space},
        {SDLK_ESCAPE, KeyCode::Escape},  {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_RETURN, KeyCode::Return},
        {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_0, KeyCode::Alpha0},    {SDLK_5, KeyCode::Alpha5},
        {SDLK_KP_3, KeyCode::Alpha3},    {SDLK_F1, KeyCode::F1},        {SDLK_F11, KeyCode::F11},
        {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_CAPSLOCK, KeyCode::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sdl));
        EXPECT_EQ(SdlInputSource::keyFor(c.sdl), c.key);
    }
}

TEST_F(RenderSdlInputTest, KeyPressesHaveDownHeldAndUpFramesAndRepeatsAreIgnored) {
    send(key(SDL_KEYDOWN, SDLK_UP));
    frame();
    EXPECT_TRUE(Input::getKeyDown(KeyCode::UpArrow));
    EXPECT_EQ(CrossPlatformInput::getAxisRaw("Vertical"), 1.0f);
    // If the repeat counted as a new press, getKeyDown would be true again in the next frame and
    // actions bound to it would fire repeatedly while the key is held.
    send(key(SDL_KEYDOWN, SDLK_UP, true));  // the OS repeating the held key
    frame();
    EXPECT_FALSE(Input::getKeyDown(KeyCode::UpArrow));
    EXPECT_TRUE(Input::getKey(KeyCode::UpArrow));
    send(key(SDL_KEYUP, SDLK_UP));
    frame();
    EXPECT_TRUE(Input::getKeyUp(KeyCode::UpArrow));
    EXPECT_FALSE(Input::getKey(KeyCode::UpArrow));
}

// The flip is height - 1 - y: with 720 rows, SDL's 0 becomes 719 and 719 becomes 0.
TEST_F(RenderSdlInputTest, MouseIsTouchZeroWithPhasesAndABottomLeftOrigin) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 100, 0));  // SDL's top row
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::getTouch(0);
    EXPECT_EQ(t.fingerId, SdlInputSource::kMouseTouch);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(t.position.x, 100);
    EXPECT_FLOAT_EQ(t.position.y, 719) << "the top row is the highest y";

    send(mouse(SDL_MOUSEMOTION, 300, 719));
    frame();
    t = Input::getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(t.position.y, 0) << "SDL's bottom row is y 0";
    // No event was sent before this frame, so the touch stays but changes from Moved to
    // Stationary.
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);

    send(mouse(SDL_MOUSEBUTTONUP, 300, 719));
    frame();
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    // The ended touch is reported for one frame, so the game can react to the release, and is gone
    // in the next.
    frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Moving the mouse without a button held is not a touch.
    send(mouse(SDL_MOUSEMOTION, 10, 10));
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

// The flip comes before the scaling: (360 - 1 - 179) * 2 = 360. Scaling first would give 720 - 1 -
// 358 = 361. For x it is 320 * 2 = 640.
TEST_F(RenderSdlInputTest, HighDensityScreensReportPixelsNotPoints) {
    source.setViewSize(640, 360, 1280, 720);
    send(mouse(SDL_MOUSEBUTTONDOWN, 320, 179));
    frame();
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.x, 640);
    EXPECT_FLOAT_EQ(Input::getTouch(0).position.y, 360);
}

TEST_F(RenderSdlInputTest, FingersGetTheirOwnTouchIdsAndTheMouseCopiesAreDropped) {
    send(mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    send(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.75f));
    // The position is that of the finger at (0.25, 0.75) in pixels. If this copy were accepted, it
    // would disturb the real mouse touch that is already down.
    send(mouse(SDL_MOUSEBUTTONDOWN, 320, 540, SDL_TOUCH_MOUSEID));  // SDL's mouse copy of the finger
    send(finger(SDL_FINGERDOWN, 1002, 0.9f, 0.1f));
    frame();
    ASSERT_EQ(Input::touchCount(), 3);
    EXPECT_EQ(Input::getTouch(0).fingerId, SdlInputSource::kMouseTouch);
    const Touch a = Input::getTouch(1), b = Input::getTouch(2);
    EXPECT_EQ(a.fingerId, SdlInputSource::kFirstFingerTouch);
    EXPECT_EQ(b.fingerId, SdlInputSource::kFirstFingerTouch + 1);
    // 0.25 * 1280 = 320, and y is flipped as a fraction: (1 - 0.75) * 720 = 180.
    EXPECT_FLOAT_EQ(a.position.x, 320);
    EXPECT_FLOAT_EQ(a.position.y, 180);

    send(finger(SDL_FINGERUP, 1001, 0.25f, 0.75f));
    // This frame reports the end of the first finger's touch before the third finger arrives.
    frame();
    send(finger(SDL_FINGERDOWN, 1003, 0.5f, 0.5f));
    frame();
    std::vector<int> ids;
    for (const Touch& t : Input::touches()) ids.push_back(t.fingerId);
    // The new finger takes the freed id 1 but stands at the end of the list, so the order of
    // touches is not the order of ids and code has to match by fingerId.
    EXPECT_EQ(ids, (std::vector<int>{0, 2, 1})) << "a lifted finger's id is free for the next one";
}

TEST_F(RenderSdlInputTest, FocusAndQuitFromTheWindow) {
    std::vector<bool> focus;
    input().onFocusChanged([&](bool f) { focus.push_back(f); });
    send(mouse(SDL_MOUSEBUTTONDOWN, 5, 5));
    frame();
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    frame();
    EXPECT_FALSE(input().focused());
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Canceled) << "a touch held while focus goes is cancelled";
    send(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    // No frame ran after the focus came back, so the callback is made while the event is handled.
    EXPECT_EQ(focus, (std::vector<bool>{false, true}));

    EXPECT_FALSE(source.quitRequested());
    send(windowEvent(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(source.quitRequested());
    // A second source is needed because the first one already reports a quit after the window
    // close event.
    SdlInputSource other;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    other.handle(quit, input());
    EXPECT_TRUE(other.quitRequested());
}

TEST_F(RenderSdlInputTest, GameControllerSticksTriggersAndFaceButtons) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // The device gets every axis and button SDL defines for controllers, so the SDL enum values
    // can be used directly as indices below.
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                 SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* pad = SDL_JoystickOpen(device);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    {
        SdlInputSource controllerSource;
        // The InputSystem is given the address of a local object, so it must be removed again
        // before the block ends.
        input().addSource(&controllerSource);
        frame();  // the "controller added" event opens it as joystick 1

        auto set = [&](int axis, Sint16 v) {
            SDL_JoystickSetVirtualAxis(pad, axis, v);
            // A virtual axis value reaches SDL's joystick state only with an update, so the two
            // calls belong together.
            SDL_JoystickUpdate();
        };
        set(SDL_CONTROLLER_AXIS_LEFTX, 32767);
        frame();
        EXPECT_EQ(CrossPlatformInput::getAxisRaw("Horizontal"), 1.0f) << "left stick right leans right";
        set(SDL_CONTROLLER_AXIS_LEFTX, 0);
        set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
        // The stick was centred in the same step, so the zero below shows that the trigger does
        // not leak into the horizontal axis.
        frame();
        EXPECT_EQ(CrossPlatformInput::getAxisRaw("Horizontal"), 0.0f);
        EXPECT_EQ(CrossPlatformInput::getAxisRaw("Vertical"), 1.0f) << "the right trigger throttles";
        set(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
        set(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
        frame();
        EXPECT_EQ(CrossPlatformInput::getAxisRaw("Vertical"), -1.0f) << "the left trigger brakes";
        set(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        set(SDL_CONTROLLER_AXIS_LEFTY, -32768);
        // SDL's stick y grows downwards, so the source has to flip the sign. The lowest value,
        // -32768, is one larger in size than the highest, 32767, yet the result must still be
        // exactly 1.
        frame();
        EXPECT_EQ(CrossPlatformInput::getAxisRaw("Vertical"), 1.0f) << "stick pushed up counts as up";
        set(SDL_CONTROLLER_AXIS_LEFTY, 0);
        frame();
        EXPECT_EQ(CrossPlatformInput::getAxisRaw("Vertical"), 0.0f);

        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 1);
        SDL_JoystickUpdate();
        frame();
        EXPECT_TRUE(Input::getJoystickButton(1, 2)) << "B is joystick 1 button 2";
        EXPECT_FALSE(Input::getJoystickButton(1, 1));
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_B, 0);
        SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
        SDL_JoystickUpdate();
        // B is released and A pressed within one update, so both changes have to show up in the
        // same frame.
        frame();
        EXPECT_TRUE(Input::getJoystickButton(1, 1)) << "A is joystick 1 button 1";
        EXPECT_FALSE(Input::getJoystickButton(1, 2));
        input().removeSource(&controllerSource);
    }
    // Teardown runs in reverse order of setup: the joystick is closed before its device is
    // detached, and the subsystem is shut down last.
    SDL_JoystickClose(pad);
    SDL_JoystickDetachVirtual(device);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
