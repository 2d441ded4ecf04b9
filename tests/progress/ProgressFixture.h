#pragma once
// A headless progression scene: a fresh engine, an in-memory profile, a quiet captured log and
// a canvas to build panels and screens under.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

class ProgressFixture : public ::testing::Test {
protected:
    ProgressFixture() : store(engine::PrefStore::openInMemory()), scope_(store) {
        engine::Debug::setEcho(false);
        engine::Debug::clearCapture();
        canvas = engine::createCanvas("Canvas");
    }
    ~ProgressFixture() override { engine::Debug::setEcho(true); }

    // Game time runs at `dt` per frame.
    void seconds(float s, float dt = 0.01f) { engine.runSeconds(s, dt); }
    void frame(int n = 1) { engine.runFrames(n); }
    // A finger on the centre of a widget, as a player presses it.
    void tap(const engine::Component* widget) {
        const engine::Vector2 p = ui.screenCenterOf(widget->getComponent<engine::RectTransform>());
        input.touchBegin(0, p);
        input.touchEnd(0);
        frame(2);
    }
    static bool shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

    std::shared_ptr<engine::PrefStore> store;
    engine::Engine engine;
    engine::InputSystem& input = engine::Input::system();
    engine::UiSystem& ui = engine.subsystem<engine::UiSystem>();
    engine::Canvas* canvas = nullptr;

private:
    engine::Prefs::Scope scope_;
};
