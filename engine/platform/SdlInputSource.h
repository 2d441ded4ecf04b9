#pragma once
// SdlInputSource: turns SDL events into the engine's input events, once per frame.
//   keyboard          -> keys (letters, digits, arrows, Space, Return, Escape, F1-F12, ...)
//   left mouse button -> touch 0 with phases (a desktop player taps with the mouse)
//   touch screen      -> touches 1, 2, ... (never clashing with the mouse's touch 0)
//   game controllers  -> left stick x on "Horizontal"; triggers (right minus left) or the
//                        left stick's y on "Vertical"; A = joystick button 1, B = button 2,
//                        X = 3, Y = 4; d-pad = arrow keys; Start = Escape
//   window focus      -> InputSystem::setFocus; closing the window -> quitRequested()
// Positions are window pixels with the origin at the bottom-left.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/input/InputSystem.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Window;

class SdlInputSource : public InputSource {
public:
    static constexpr int kMouseTouch = 0;
    static constexpr int kFirstFingerTouch = 1;

    // With a window, F11 toggles its fullscreen mode and its size is tracked.
    explicit SdlInputSource(Window* window = nullptr);
    ~SdlInputSource() override;
    SdlInputSource(const SdlInputSource&) = delete;
    SdlInputSource& operator=(const SdlInputSource&) = delete;

    // Drains SDL's event queue into `input`.
    void poll(InputSystem& input) override;
    // One event; public so tools and tests can feed events directly.
    void handle(const SDL_Event& event, InputSystem& input);

    // The player closed the window (or the system asked the app to quit).
    bool quitRequested() const { return quit_; }
    // The view size in screen points and pixels, for converting positions. Taken from the
    // window on every poll when there is one.
    void setViewSize(int pointsWidth, int pointsHeight, int pixelWidth, int pixelHeight);

    // Called with the new state after F11 switched the window's fullscreen mode.
    void onFullscreenToggled(std::function<void(bool)> listener) { fullscreenToggled_ = std::move(listener); }

    // The engine key for an SDL key code; KeyCode::None for keys the game ignores.
    static KeyCode keyFor(std::int32_t sdlKey);

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int joystick = 1;  // 1-based, as the game numbers joysticks
        float leftX = 0, leftY = 0, leftTrigger = 0, rightTrigger = 0;
    };
    Vector2 toPixels(float pointsX, float pointsY) const;
    Vector2 fingerToPixels(float normX, float normY) const;
    void openController(int deviceIndex);
    void closeController(std::int32_t instanceId, InputSystem& input);
    void updateSticks(InputSystem& input);
    void cancelTouches(InputSystem& input);

    Window* window_;
    std::function<void(bool)> fullscreenToggled_;
    bool quit_ = false;
    bool mouseDown_ = false;
    int pointsW_ = 1280, pointsH_ = 720, pixelsW_ = 1280, pixelsH_ = 720;
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;  // (device, finger) -> touch id
    std::map<std::int32_t, Pad> pads_;     // by joystick instance id
};

}  // namespace engine
