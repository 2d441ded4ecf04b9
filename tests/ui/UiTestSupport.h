#pragma once
// A tiny headless UI world for the Ui… tests: an engine, its input, the UI, and helpers that
// press the screen the way a player's finger does.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    UiTest() { engine::Debug::setEcho(false); }

    engine::Engine engine;
    engine::InputSystem& input = engine::Input::system();
    engine::UiSystem& ui = engine.subsystem<engine::UiSystem>();

    void frame(int n = 1) { engine.runFrames(n); }

    // A finger down and up at a point; the release is seen on the second frame.
    void tap(engine::Vector2 p, int finger = 0) {
        input.touchBegin(finger, p);
        input.touchEnd(finger);
        frame(2);
    }
    void tap(const engine::Component* widget) { tap(ui.screenCenterOf(widget->getComponent<engine::RectTransform>())); }

    // A finger pressed at `from`, moved to `to` in `steps` frames, and lifted.
    void drag(engine::Vector2 from, engine::Vector2 to, int steps = 4, int finger = 0) {
        input.touchBegin(finger, from);
        frame();
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            input.touchMove(finger, from + (to - from) * t);
            frame();
        }
        input.touchEnd(finger);
        frame();
    }

    // The UI's geometry as the render system's overlay receives it, for the current window.
    // (RenderSystem.h stays out of these tests: its screenshot type shares the name Image.)
    const engine::UiDrawList& overlay() {
        list_.clear();
        const engine::Vector2 size = ui.screenSize();
        ui.buildDrawList(list_, static_cast<int>(size.x), static_cast<int>(size.y));
        return list_;
    }

private:
    engine::UiDrawList list_;
};

}  // namespace uitest
