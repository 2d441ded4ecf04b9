#pragma once
// The windowed game loop: opens the game window, draws through OpenGL and feeds SDL input
// into the engine. The caller sets up the Engine and loads the first scene, then calls
// runWindowed, which returns when the player closes the window.
#include <functional>
#include <optional>
#include <string>

#include "engine/platform/Window.h"

struct WindowedOptions {
    std::string title = "Flipside Moto";
    int width = 1280;  // window size in screen points
    int height = 720;
    bool fullscreen = false;  // F11 toggles it while running
    bool vsync = true;
    bool gles = engine::kGlesByDefault;  // draw through OpenGL ES 3.0, as phones do
    // Screenshot mode: render `frames` frames at a fixed 1/60 s step, write the last one to
    // this PNG and return 0 (no vsync wait, no real-time pacing).
    std::string screenshotPath;
    int frames = 120;
    // Print frame-time percentiles and where the time went (engine::FrameStats) on exit.
    bool frameStats = false;
    // Called after every frame is drawn, before it is shown; an exit code ends the game.
    // With it the game runs at a fixed 1/60 s step without vsync (scripted runs replay alike).
    std::function<std::optional<int>()> afterFrame;
    // When above 0, every frame advances the game by this many seconds instead of 1/60 s (and
    // instead of the real time between frames when playing): the window at a chosen frame rate.
    float frameSeconds = 0;
    // Called after every frame's tick, in every mode (the --trace of the window).
    std::function<void()> onFrame;
};

// 0 on a normal quit or a written screenshot; non-zero with a message on stderr when no
// window can be opened (no display, no OpenGL 3.3 or ES 3.0) or the screenshot cannot be written.
int runWindowed(const WindowedOptions& options);
