#pragma once
// A Desert 1 race at Low picture quality on a window of its own, drawn through the GL backend
// (desktop OpenGL, or OpenGL ES 3.0 when `gles`), with an in-memory profile; for windowed tests
// that look at what the renderer does with a real level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/GlBackend.h"
#include "engine/render/PictureQuality.h"
#include "engine/render/RenderSystem.h"
#include "profile/ProfileKeys.h"
#include "scenes/builders/GameScenes.h"

struct LowRaceWindow {
    ::engine::Prefs::Scope profile{::engine::PrefStore::openInMemory()};
    std::unique_ptr<::engine::Window> window;
    std::unique_ptr<::engine::Engine> engine;
    ::engine::RenderSystem* rs = nullptr;
    ::engine::GlBackend* gl = nullptr;  // the backend drawing now

    // Opens the window and loads the race; fails the test when no window can be had.
    void open(int width, int height, bool gles) {
        ::engine::Debug::setEcho(false);
        ::engine::WindowSettings settings;
        settings.width = width;
        settings.height = height;
        settings.vsync = false;
        settings.msaaSamples = 0;
        settings.gles = gles;
        std::string error;
        window = ::engine::Window::open(settings, &error);
        ASSERT_TRUE(window) << error;
        ::engine::Prefs::setInt(ProfileKeys::ControlsHelpShown, 1);
        engine = std::make_unique<::engine::Engine>();
        rs = &engine->subsystem<::engine::RenderSystem>();
        useNewBackend();
        rs->setPictureQuality(::engine::PictureQuality::Low);
        scenes::GameSceneOptions options;
        options.gameplay.level = "desert/1";
        scenes::registerGameScenes(options);
        ::engine::SceneManager::loadScene("Gameplay");
    }
    void close() {
        engine.reset();
        window.reset();
    }
    // Gives the render system a fresh GL backend on the window.
    void useNewBackend() {
        ::engine::Window* w = window.get();
        auto backend = std::make_unique<::engine::GlBackend>([w](int& width, int& height) { w->drawableSize(width, height); });
        gl = backend.get();
        rs->setBackend(std::move(backend));
    }
    // Draws the moment as it stands (no game time passes) and reads it back.
    ::engine::PixelImage draw() {
        rs->render();
        ::engine::PixelImage shot;
        EXPECT_TRUE(rs->captureFrame(shot));
        window->swap();
        return shot;
    }
};
