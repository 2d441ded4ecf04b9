/*
 * Turns queued input events into a state that stays steady for the frame. Backends and sources
 * append events; pollInput clears the last frame's edges, polls the sources and passes the queue
 * to apply, which updates keys, touches and pad buttons. Stick and virtual axis values,
 * acceleration, orientation and focus skip the queue and are visible at once. Before a fixed step,
 * pad button events are pulled out of the queue early. The free functions at the end forward to
 * the current engine's InputSystem.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

void InputSystem::keyDown(KeyCode key) { queue_.push_back({Event::KeyDown, key, 0, 0, {}}); }
void InputSystem::keyUp(KeyCode key) { queue_.push_back({Event::KeyUp, key, 0, 0, {}}); }
void InputSystem::touchBegin(int id, Vector2 p) { queue_.push_back({Event::TouchBegin, KeyCode::None, id, 0, p}); }
void InputSystem::touchMove(int id, Vector2 p) { queue_.push_back({Event::TouchMove, KeyCode::None, id, 0, p}); }
void InputSystem::touchEnd(int id) { queue_.push_back({Event::TouchEnd, KeyCode::None, id, 0, {}}); }
void InputSystem::touchCancel(int id) { queue_.push_back({Event::TouchCancel, KeyCode::None, id, 0, {}}); }
// For pad events the id field carries the joystick number, where touch events carry the finger id.
void InputSystem::joystickButtonDown(int j, int b) { queue_.push_back({Event::JoyDown, KeyCode::None, j, b, {}}); }
void InputSystem::joystickButtonUp(int j, int b) { queue_.push_back({Event::JoyUp, KeyCode::None, j, b, {}}); }
// Written straight to the map, so the value holds until the next call for this axis; a source must
// send 0 to release it.
void InputSystem::setStickAxis(const std::string& axis, float value) { stickAxes_[axis] = value; }
void InputSystem::setAcceleration(Vector3 g) { acceleration_ = g; }
void InputSystem::setOrientation(DeviceOrientation o) { orientation_ = o; }
void InputSystem::setVirtualAxis(const std::string& axis, float value) { virtualAxes_[axis] = value; }

void InputSystem::setFocus(bool focused) {
    // Repeated reports of the same state do not reach the listeners.
    if (focused == focused_) return;
    focused_ = focused;
    for (auto& l : focusListeners_) l(focused);
}

void InputSystem::removeSource(InputSource* source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

Touch InputSystem::getTouch(int i) const {
    if (i < 0 || i >= touchCount()) {
        Touch none;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    return touches_[i];
}

bool InputSystem::getJoystickButton(int joystick, int button) const {
    auto it = joystick_.find(joystick);
    // A joystick has no entry until its first valid button event, so an unknown one reads as not
    // pressed.
    if (it == joystick_.end() || button < 0 || button >= kJoystickButtons) return false;
    return it->second[button];
}

float InputSystem::getAxisRaw(const std::string& axis) const {
    const auto anyHeld = [this](const std::vector<KeyCode>& keys) {
        return std::any_of(keys.begin(), keys.end(), [this](KeyCode k) { return getKey(k); });
    };
    // Keys, on-screen value and stick are summed and only the sign is returned. Holding D (+1)
    // with the stick at -0.4 gives 0.6, which reads as 1; holding A and D together gives 0.
    float total = 0;
    if (auto it = axisKeys_.find(axis); it != axisKeys_.end()) {
        // Several held keys on one side count once, so D plus RightArrow is still +1 and one
        // opposite key cancels both.
        total += anyHeld(it->second.positive) ? 1.0f : 0.0f;
        total -= anyHeld(it->second.negative) ? 1.0f : 0.0f;
    }
    if (auto it = virtualAxes_.find(axis); it != virtualAxes_.end()) total += it->second;
    // The comparison is strict: with a dead zone of 0.25, a stick at exactly 0.25 adds nothing,
    // while 0.3 adds its full 0.3.
    if (auto it = stickAxes_.find(axis); it != stickAxes_.end() && std::fabs(it->second) > stickDeadzone_)
        total += it->second;
    // Sums within 0.001 of zero read as 0, so inputs that nearly cancel do not give a direction.
    if (total > 0.001f) return 1.0f;
    if (total < -0.001f) return -1.0f;
    return 0.0f;
}

void InputSystem::bindAxisKeys(const std::string& axis, std::vector<KeyCode> positive, std::vector<KeyCode> negative) {
    axisKeys_[axis] = {std::move(positive), std::move(negative)};
}

void InputSystem::setStickDeadzone(float deadzone) {
    // NaN must not reach the clamp: it would be stored, and each later stick comparison would then
    // be false. Infinities also fall back to the default, while a finite 2 becomes 0.95.
    stickDeadzone_ = std::isfinite(deadzone) ? std::clamp(deadzone, 0.0f, kMaxStickDeadzone) : kDefaultStickDeadzone;
}

KeyCode InputSystem::firstKeyDown() const {
    // Scanning upward from just after None means that when two keys go down in one frame, the
    // lower code wins.
    for (int k = index(KeyCode::None) + 1; k < kKeys; ++k)
        if (down_[k]) return static_cast<KeyCode>(k);
    return KeyCode::None;
}

// The result points into touches_, so it must not be kept across an insertion or removal.
Touch* InputSystem::findTouch(int fingerId) {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputSystem::apply(const Event& e) {
    switch (e.kind) {
        case Event::KeyDown:
            // Only a change from up to down sets the edge, so repeated down events from a held key
            // do not report a new press. A press and release in the same frame leave both edges
            // set and held_ false.
            if (!held_[index(e.key)]) down_[index(e.key)] = true;
            held_[index(e.key)] = true;
            break;
        case Event::KeyUp:
            if (held_[index(e.key)]) up_[index(e.key)] = true;
            held_[index(e.key)] = false;
            break;
        case Event::TouchBegin:
            // A second begin for a finger already listed is ignored, which keeps finger ids unique
            // for findTouch.
            if (findTouch(e.id)) break;
            // With multi-touch off, an extra finger is never listed, so its later move and end
            // events find no touch and do nothing.
            if (!multiTouch_ && !touches_.empty()) break;
            touches_.push_back({e.id, e.position, {}, TouchPhase::Began});
            break;
        case Event::TouchMove:
            if (Touch* t = findTouch(e.id)) {
                // Several moves in one frame add up: from x = 100 to 104 and then 110 gives a
                // delta of 10.
                t->deltaPosition = t->deltaPosition + (e.position - t->position);
                t->position = e.position;
                // Began is kept even if the finger has already moved, otherwise a quick swipe
                // would hide its start from components.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            }
            break;
        case Event::TouchEnd:
        case Event::TouchCancel:
            if (Touch* t = findTouch(e.id)) {
                // A touch that began this frame is seen as began once, and ends on the next frame.
                if (t->phase == TouchPhase::Began) {
                    // For a tap that begins and ends within frame 1, frame 1 shows Began, frame 2
                    // shows Ended, and frame 3 removes the touch.
                    nextFrame_.push_back(e);
                } else {
                    t->phase = e.kind == Event::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
                }
            }
            break;
        case Event::JoyDown:
        case Event::JoyUp:
            // The button number indexes a fixed array, so numbers outside 0 to 19 are dropped.
            if (e.button >= 0 && e.button < kJoystickButtons) {
                // The first event from a joystick creates its entry with all buttons false.
                auto& buttons = joystick_[e.id];
                buttons[e.button] = e.kind == Event::JoyDown;
            }
            break;
    }
}

void InputSystem::pollInput() {
    down_.fill(false);
    up_.fill(false);
    // Ended and canceled touches stay listed for the frame that reports them and are dropped here
    // at the start of the next.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& t : touches_) {
        // Touches without an event this frame remain Stationary with zero delta; apply overwrites
        // the phase for those that have one.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Sources are polled after the reset and before the queue is drained, so what they queue
    // counts for this frame.
    for (InputSource* s : sources_) s->poll(*this);
    // Deferred touch ends go ahead of newer events. nextFrame_ has to be emptied before the loop
    // below, because apply may add to it again for the following frame.
    std::deque<Event> events = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& e : queue_) events.push_back(e);
    queue_.clear();
    for (const Event& e : events) apply(e);
}

void InputSystem::beginFixedStep(float) {
    for (InputSource* s : sources_) s->pollFixedStep(*this);
    // Pad buttons are held states: they apply now. Everything else keeps its place in the queue.
    std::deque<Event> rest;
    // Events that are not applied are kept in their original order for pollInput, however many
    // fixed steps run first. Applying key events here would lose their edges, since pollInput
    // clears down_ and up_ before components see them in Update.
    for (const Event& e : queue_) {
        if (e.kind == Event::JoyDown || e.kind == Event::JoyUp) {
            apply(e);
        } else {
            rest.push_back(e);
        }
    }
    queue_ = std::move(rest);
}

namespace Input {
InputSystem& system() { return Engine::current().subsystem<InputSystem>(); }
bool getKey(KeyCode key) { return system().getKey(key); }
bool getKeyDown(KeyCode key) { return system().getKeyDown(key); }
bool getKeyUp(KeyCode key) { return system().getKeyUp(key); }
int touchCount() { return system().touchCount(); }
Touch getTouch(int index) { return system().getTouch(index); }
const std::vector<Touch>& touches() { return system().touches(); }
Vector3 acceleration() { return system().acceleration(); }
DeviceOrientation deviceOrientation() { return system().orientation(); }
bool multiTouchEnabled() { return system().multiTouchEnabled(); }
void setMultiTouchEnabled(bool on) { system().setMultiTouchEnabled(on); }
bool getJoystickButton(int joystick, int button) { return system().getJoystickButton(joystick, button); }
}  // namespace Input

namespace CrossPlatformInput {
float getAxisRaw(const std::string& axis) { return Input::system().getAxisRaw(axis); }
// Each axis holds one virtual value, so the latest write replaces that of any other on-screen
// control.
void setAxis(const std::string& axis, float value) { Input::system().setVirtualAxis(axis, value); }
void setAxisZero(const std::string& axis) { Input::system().setVirtualAxis(axis, 0); }
bool getKey(KeyCode key) { return Input::getKey(key); }
bool getKeyDown(KeyCode key) { return Input::getKeyDown(key); }
int touchCount() { return Input::touchCount(); }
Touch getTouch(int index) { return Input::getTouch(index); }
const std::vector<Touch>& touches() { return Input::touches(); }
}  // namespace CrossPlatformInput

}  // namespace engine
