/*
 * Translates SDL events into calls on InputSystem, with hover, pointer-leave and typed text going
 * straight to the UiSystem when there is one. poll refreshes the view size and then hands each
 * queued event to handle, which converts positions to bottom-left pixels. Two maps carry state
 * between events: fingers_ ties a held finger to its touch id, and pads_ ties an open controller
 * to its joystick number and last axis values. Motion and release events without a matching entry
 * are dropped, so a press or device-added event has to come first.
 */
#include "engine/platform/SdlInputSource.h"

#include "engine/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Window.h"

namespace engine {

namespace {
constexpr float kAxisMax = 32767.0f;

// A Sint16 reaches down to -32768, which divides to just below -1; the clamp brings it back into
// range.
float axisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / kAxisMax, -1.0f, 1.0f); }

// The game's joystick button numbers for the controller's buttons, 0 for none.
int joystickButtonFor(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return 1;
        case SDL_CONTROLLER_BUTTON_B: return 2;
        case SDL_CONTROLLER_BUTTON_X: return 3;
        case SDL_CONTROLLER_BUTTON_Y: return 4;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 6;
        case SDL_CONTROLLER_BUTTON_BACK: return 7;
        case SDL_CONTROLLER_BUTTON_START: return 8;
        // The d-pad ends up here and acts through keyForButton alone. Zero doubles as false in
        // handle's test, so real button numbers must start at 1.
        default: return 0;
    }
}

// Controller buttons that also act as keys, so menus work from the sofa.
KeyCode keyForButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::RightArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::DownArrow;
        // Start is also joystick button 8, so one press sends both a button and a key.
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::Escape;
        default: return KeyCode::None;
    }
}
}  // namespace

SdlInputSource::SdlInputSource(Window* window) : window_(window) {
    if (window_) setViewSize(window_->width(), window_->height(), window_->drawableWidth(), window_->drawableHeight());
    // Controllers plugged in before start arrive as "device added" events; nothing to do here.
}

SdlInputSource::~SdlInputSource() {
    // pads_ owns the handles that openController stored, and pads still connected at shutdown are
    // closed here.
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
}

void SdlInputSource::setViewSize(int pointsWidth, int pointsHeight, int pixelWidth, int pixelHeight) {
    // Sizes of at least 1 keep toPixels from dividing by zero when a window reports no area.
    pointsW_ = std::max(1, pointsWidth);
    pointsH_ = std::max(1, pointsHeight);
    pixelsW_ = std::max(1, pixelWidth);
    pixelsH_ = std::max(1, pixelHeight);
}

Vector2 SdlInputSource::toPixels(float x, float y) const {
    const float sx = static_cast<float>(pixelsW_) / static_cast<float>(pointsW_);
    const float sy = static_cast<float>(pixelsH_) / static_cast<float>(pointsH_);
    // SDL counts rows from the top; the engine from the bottom.
    return {x * sx, (static_cast<float>(pointsH_) - 1 - y) * sy};
}

Vector2 SdlInputSource::fingerToPixels(float nx, float ny) const {
    // Finger positions are fractions of the window, not row numbers, so they scale by pixels
    // directly and need no -1: ny = 1 is the bottom edge at 0.
    return {nx * static_cast<float>(pixelsW_), (1 - ny) * static_cast<float>(pixelsH_)};
}

KeyCode SdlInputSource::keyFor(std::int32_t key) {
    // SDL's letter codes are consecutive, so the offset carries over: SDLK_c is 2 past SDLK_a and
    // becomes KeyCode::A + 2. This and the two ranges below rely on KeyCode listing its letters,
    // digits and function keys in the same unbroken order.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        // SDL places keypad 0 after keypad 9, so the offset trick used for the top row would not
        // fit these.
        case SDLK_KP_1: return KeyCode::Alpha1;
        case SDLK_KP_2: return KeyCode::Alpha2;
        case SDLK_KP_3: return KeyCode::Alpha3;
        case SDLK_KP_4: return KeyCode::Alpha4;
        case SDLK_KP_5: return KeyCode::Alpha5;
        case SDLK_KP_6: return KeyCode::Alpha6;
        case SDLK_KP_7: return KeyCode::Alpha7;
        case SDLK_KP_8: return KeyCode::Alpha8;
        case SDLK_KP_9: return KeyCode::Alpha9;
        case SDLK_KP_0: return KeyCode::Alpha0;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;  // a phone's back button
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        default: return KeyCode::None;
    }
}

void SdlInputSource::poll(InputSystem& input) {
    // Done before draining the queue, so that positions are converted with the current size after
    // a resize.
    if (window_) setViewSize(window_->width(), window_->height(), window_->drawableWidth(), window_->drawableHeight());
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, input);
}

void SdlInputSource::openController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return;
    // deviceIndex is only a position in SDL's present device list. Later events name the
    // controller by instance id, so pads_ is keyed by that.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    // SDL counts opens of the same controller; this close gives back only the extra one and leaves
    // the stored handle usable.
    if (pads_.count(id)) {
        SDL_GameControllerClose(c);
        return;
    }
    // The lowest joystick number not in use: the first pad is always joystick 1.
    int number = 1;
    // Each pass checks one number against all pads, and the break skips the increment once a free
    // one is found. With joysticks 1 and 3 in use, 1 is taken, 2 is not, and the new pad becomes
    // 2.
    for (bool taken = true; taken; ++number) {
        taken = false;
        for (auto& [other, pad] : pads_) taken = taken || pad.joystick == number;
        if (!taken) break;
    }
    Pad pad;
    pad.controller = c;
    pad.joystick = number;
    pads_[id] = pad;
}

void SdlInputSource::closeController(std::int32_t instanceId, InputSystem& input) {
    auto it = pads_.find(instanceId);
    if (it == pads_.end()) return;
    // A pulled pad sends no more releases, so its buttons are let go here, while its joystick
    // number is still known. The bound must match the highest number joystickButtonFor returns.
    for (int b = 1; b <= 8; ++b) input.joystickButtonUp(it->second.joystick, b);
    if (it->second.controller) SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    // Must follow the erase, or the removed pad's last stick position would go on steering.
    updateSticks(input);
}

// Recomputes both axes from every pad's stored values, because one event reports a single axis of
// a single pad. The two axes may be won by different pads, and with no pads both become 0.
void SdlInputSource::updateSticks(InputSystem& input) {
    // The strongest push across pads wins on each axis.
    float horizontal = 0, vertical = 0;
    for (auto& [id, p] : pads_) {
        if (std::fabs(p.leftX) > std::fabs(horizontal)) horizontal = p.leftX;
        const float triggers = p.rightTrigger - p.leftTrigger;
        const float stick = -p.leftY;  // SDL's y grows downward; pushing up is positive
        // The stronger of the two controls drives the axis, and triggers win a tie. A right
        // trigger at 0.3 with leftY = -0.8 compares 0.3 to 0.8, so the stick's 0.8 is used.
        const float v = std::fabs(triggers) >= std::fabs(stick) ? triggers : stick;
        if (std::fabs(v) > std::fabs(vertical)) vertical = v;
    }
    input.setStickAxis("Horizontal", horizontal);
    input.setStickAxis("Vertical", vertical);
}

// Ends held touches whose releases may not reach this window. Clearing the records as well makes a
// late motion or release for them find no match, so a cancelled touch isn't ended twice.
void SdlInputSource::cancelTouches(InputSystem& input) {
    if (mouseDown_) input.touchCancel(kMouseTouch);
    mouseDown_ = false;
    for (auto& [finger, id] : fingers_) input.touchCancel(id);
    fingers_.clear();
}

void SdlInputSource::handle(const SDL_Event& e, InputSystem& input) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // Only raises a flag that nothing here clears; poll still drains the remaining events,
            // and the owner reads quitRequested().
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                case SDL_WINDOWEVENT_LEAVE:
                    if (UiSystem* ui = Engine::current().findSubsystem<UiSystem>()) ui->mouseLeave();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: input.setFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    cancelTouches(input);
                    input.setFocus(false);
                    break;
                default: break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            cancelTouches(input);
            input.setFocus(false);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            input.setFocus(true);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped, so holding a key gives one keyDown and holding F11 toggles
            // once.
            if (e.key.repeat) break;
            const KeyCode k = keyFor(e.key.keysym.sym);
            if (e.type == SDL_KEYDOWN && k == KeyCode::F11 && window_) {
                window_->toggleFullscreen();
                // The listener gets the state read back from the window rather than an assumed
                // flip. F11 then carries on below and is also reported as an ordinary key.
                if (fullscreenToggled_) fullscreenToggled_(window_->fullscreen());
            }
            if (k == KeyCode::None) break;
            if (e.type == SDL_KEYDOWN) {
                input.keyDown(k);
            } else {
                input.keyUp(k);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as touches; SDL's copies of them as mouse clicks are dropped.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            mouseDown_ = true;
            input.touchBegin(kMouseTouch, toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_TEXTINPUT:
            // Text comes as finished characters, after keyboard layout and input methods, which
            // the key codes above cannot provide.
            if (UiSystem* ui = Engine::current().findSubsystem<UiSystem>()) ui->textInput(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (!mouseDown_) {
                // Hover only: the desktop UI lights buttons under the pointer.
                if (UiSystem* ui = Engine::current().findSubsystem<UiSystem>())
                    ui->mouseMove(toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            }
            input.touchMove(kMouseTouch, toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // The release counts only if its press was recorded; after cancelTouches it is
            // ignored.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            // Moves to the release point first, since touchEnd carries no position. Finger
            // releases do the same.
            input.touchMove(kMouseTouch, toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            input.touchEnd(kMouseTouch);
            break;
        case SDL_FINGERDOWN: {
            // Both ids are needed, as two touch devices could report the same finger id.
            const std::pair<std::int64_t, std::int64_t> key{e.tfinger.touchId, e.tfinger.fingerId};
            if (fingers_.count(key)) break;
            int id = kFirstFingerTouch;
            // Finds the lowest free touch id, rescanning the map after each step because it is
            // sorted by finger, not by id. With ids 1 and 3 held, the first pass moves 1 to 2 and
            // the second finds 2 free.
            for (bool taken = true; taken;) {
                taken = false;
                for (auto& [f, used] : fingers_) taken = taken || used == id;
                if (taken) ++id;
            }
            fingers_[key] = id;
            input.touchBegin(id, fingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERMOTION: {
            auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
            if (it != fingers_.end()) input.touchMove(it->second, fingerToPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            auto it = fingers_.find({e.tfinger.touchId, e.tfinger.fingerId});
            if (it == fingers_.end()) break;
            input.touchMove(it->second, fingerToPixels(e.tfinger.x, e.tfinger.y));
            input.touchEnd(it->second);
            fingers_.erase(it);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // In this event which is a device index; in the removal event below it is an instance
            // id, so the two are not interchangeable.
            openController(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closeController(e.cdevice.which, input);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            auto it = pads_.find(e.caxis.which);
            if (it == pads_.end()) break;
            Pad& p = it->second;
            const float v = axisValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: p.leftX = v; break;
                case SDL_CONTROLLER_AXIS_LEFTY: p.leftY = v; break;
                // Triggers run from 0 to 1, and a negative reading would count as a push the other
                // way in updateSticks.
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: p.leftTrigger = std::max(0.0f, v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: p.rightTrigger = std::max(0.0f, v); break;
                // Other axes, such as the right stick, change nothing stored, so the update is
                // skipped.
                default: return;
            }
            updateSticks(input);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = pads_.find(e.cbutton.which);
            if (it == pads_.end()) break;
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // The two lookups are independent: A sends only joystick button 1, d-pad left only an
            // arrow key, and Start both.
            if (const int b = joystickButtonFor(e.cbutton.button)) {
                if (down) {
                    input.joystickButtonDown(it->second.joystick, b);
                } else {
                    input.joystickButtonUp(it->second.joystick, b);
                }
            }
            if (const KeyCode k = keyForButton(e.cbutton.button); k != KeyCode::None) {
                if (down) {
                    input.keyDown(k);
                } else {
                    input.keyUp(k);
                }
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace engine
