#pragma once
// Input state for one frame: keys, touches, device motion, joystick buttons and the
// virtual axes "Horizontal" and "Vertical". Backends (SDL, scripts, tests) queue events;
// the engine applies them once per frame between the fixed steps and Update, so every
// query inside a frame sees the same state.
#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/MathTypes.h"
#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom-left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

class InputSystem;

// Something that feeds events once per frame (the SDL event pump, a recorded ride).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void poll(InputSystem& input) = 0;
    // Before each fixed step: a source whose controls follow game time (a script, a replay)
    // holds that step's here, so a ride does not depend on how many steps a frame has. Only
    // held states (pad buttons, axes) take effect at once; keys and touches wait for the frame.
    virtual void pollFixedStep(InputSystem& input) { (void)input; }
};

class InputSystem : public Subsystem {
public:
    static constexpr int kJoystickButtons = 20;
    static constexpr float kDefaultStickDeadzone = 0.25f;
    static constexpr float kMaxStickDeadzone = 0.95f;

    // ---- events (take effect at the next frame's input phase) ----
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void touchBegin(int fingerId, Vector2 position);
    void touchMove(int fingerId, Vector2 position);
    void touchEnd(int fingerId);
    void touchCancel(int fingerId);
    void joystickButtonDown(int joystick, int button);
    void joystickButtonUp(int joystick, int button);
    // A stick or trigger value in [-1, 1] for a virtual axis; 0 releases it.
    void setStickAxis(const std::string& axis, float value);
    void setAcceleration(Vector3 g);
    void setOrientation(DeviceOrientation o);
    void setFocus(bool focused);

    // ---- on-screen controls: a value held on a virtual axis while a button is pressed ----
    void setVirtualAxis(const std::string& axis, float value);

    // ---- queries ----
    bool getKey(KeyCode key) const { return held_[index(key)]; }
    bool getKeyDown(KeyCode key) const { return down_[index(key)]; }
    bool getKeyUp(KeyCode key) const { return up_[index(key)]; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::vector<Touch>& touches() const { return touches_; }
    // Touch by index; a default touch (phase Canceled) when out of range.
    Touch getTouch(int index) const;
    bool getJoystickButton(int joystick, int button) const;
    // -1, 0 or 1: the axis's keys (arrows and WASD unless rebound), on-screen controls and
    // sticks beyond the dead zone combined.
    float getAxisRaw(const std::string& axis) const;
    // A virtual axis's keys: each list turns it to +1 or -1 while one of its keys is held.
    void bindAxisKeys(const std::string& axis, std::vector<KeyCode> positive, std::vector<KeyCode> negative);
    // Stick values whose size is at or below this count as centred, [0, 0.95].
    void setStickDeadzone(float deadzone);
    float stickDeadzone() const { return stickDeadzone_; }
    // The first key pressed this frame (in key order), KeyCode::None when none was.
    KeyCode firstKeyDown() const;
    Vector3 acceleration() const { return acceleration_; }
    DeviceOrientation orientation() const { return orientation_; }
    bool multiTouchEnabled() const { return multiTouch_; }
    void setMultiTouchEnabled(bool on) { multiTouch_ = on; }
    bool focused() const { return focused_; }
    // Called with the new state whenever the window gains or loses focus.
    void onFocusChanged(std::function<void(bool)> listener) { focusListeners_.push_back(std::move(listener)); }

    void addSource(InputSource* source) { sources_.push_back(source); }
    void removeSource(InputSource* source);

    // Engine hook: starts a new input frame and applies the queued events.
    void pollInput() override;
    // Engine hook: the sources' controls of the fixed step about to run.
    void beginFixedStep(float dt) override;

private:
    struct Event {
        enum Kind { KeyDown, KeyUp, TouchBegin, TouchMove, TouchEnd, TouchCancel, JoyDown, JoyUp } kind;
        KeyCode key = KeyCode::None;
        int id = 0;
        int button = 0;
        Vector2 position;
    };
    static int index(KeyCode k) { return static_cast<int>(k); }
    void apply(const Event& e);
    Touch* findTouch(int fingerId);

    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    std::array<bool, kKeys> held_{};
    std::array<bool, kKeys> down_{};
    std::array<bool, kKeys> up_{};
    std::vector<Touch> touches_;
    std::deque<Event> queue_;
    std::deque<Event> nextFrame_;
    std::map<int, std::array<bool, kJoystickButtons>> joystick_;
    std::map<std::string, float> virtualAxes_;
    std::map<std::string, float> stickAxes_;
    struct AxisKeys {
        std::vector<KeyCode> positive, negative;
    };
    std::map<std::string, AxisKeys> axisKeys_{
        {"Horizontal", {{KeyCode::RightArrow, KeyCode::D}, {KeyCode::LeftArrow, KeyCode::A}}},
        {"Vertical", {{KeyCode::UpArrow, KeyCode::W}, {KeyCode::DownArrow, KeyCode::S}}}};
    float stickDeadzone_ = kDefaultStickDeadzone;
    std::vector<InputSource*> sources_;
    std::vector<std::function<void(bool)>> focusListeners_;
    Vector3 acceleration_{0, 0, -1};
    DeviceOrientation orientation_ = DeviceOrientation::LandscapeLeft;
    bool multiTouch_ = true;
    bool focused_ = true;
};

// Engine-wide input queries, for game components.
namespace Input {
InputSystem& system();
bool getKey(KeyCode key);
bool getKeyDown(KeyCode key);
bool getKeyUp(KeyCode key);
int touchCount();
Touch getTouch(int index);
const std::vector<Touch>& touches();
Vector3 acceleration();
DeviceOrientation deviceOrientation();
bool multiTouchEnabled();
void setMultiTouchEnabled(bool on);
// Joystick numbers start at 1, as in "joystick 1 button 2".
bool getJoystickButton(int joystick, int button);
}  // namespace Input

// The touch-control package: virtual axes fed by keys and by on-screen buttons,
// plus its own pass-through queries of keys and touches.
namespace CrossPlatformInput {
float getAxisRaw(const std::string& axis);
void setAxis(const std::string& axis, float value);  // on-screen buttons
void setAxisZero(const std::string& axis);
bool getKey(KeyCode key);
bool getKeyDown(KeyCode key);
int touchCount();
Touch getTouch(int index);
const std::vector<Touch>& touches();
}  // namespace CrossPlatformInput

}  // namespace engine
