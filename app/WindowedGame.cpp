#include "app/WindowedGame.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SdlInputSource.h"
#include "engine/platform/Window.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr float kFixedFrame = 1.0f / 60.0f;
// Without vsync (or while minimised) the loop still rests, instead of spinning a core.
constexpr double kShortestFrame = 1.0 / 240.0;
constexpr Uint32 kMinimisedNapMs = 50;

// Puts the engine back the way it was (null renderer, no SDL input) before the window
// and its GL context go away, whichever way the loop ends.
class Session {
public:
    Session(engine::Engine& e, std::unique_ptr<engine::Window> w) : engine_(e), window_(std::move(w)) {}
    ~Session() {
        if (input_) engine_.subsystem<engine::InputSystem>().removeSource(input_.get());
        engine_.subsystem<engine::RenderSystem>().setBackend(nullptr);
        input_.reset();
        window_.reset();
    }
    engine::Window& window() { return *window_; }
    engine::SdlInputSource& input() { return *input_; }

    void start() {
        auto& rs = engine_.subsystem<engine::RenderSystem>();
        engine::Window* w = window_.get();
        auto backend = std::make_unique<engine::GlBackend>([w](int& width, int& height) { w->drawableSize(width, height); });
        engine::Debug::log("window " + std::to_string(w->drawableWidth()) + "x" + std::to_string(w->drawableHeight()) +
                           ", " + std::to_string(w->msaaSamples()) + "x multisampling, " + backend->description() +
                           (w->egl() ? ", through EGL" : ""));
        rs.setBackend(std::move(backend));
        input_ = std::make_unique<engine::SdlInputSource>(w);
        engine_.subsystem<engine::InputSystem>().addSource(input_.get());
    }

private:
    engine::Engine& engine_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::SdlInputSource> input_;
};

int takeScreenshot(engine::Engine& engine, Session& s, const WindowedOptions& o) {
    const int frames = std::max(1, o.frames);
    for (int i = 0; i < frames; ++i) {
        engine.tick(kFixedFrame);
        if (s.input().quitRequested()) {
            std::fprintf(stderr, "flipside: window closed before the screenshot was taken\n");
            return 1;
        }
        if (i + 1 < frames) s.window().swap();
    }
    // The last frame is still in the back buffer: read it before presenting it.
    std::string error;
    if (!engine.subsystem<engine::RenderSystem>().saveScreenshot(o.screenshotPath, &error)) {
        std::fprintf(stderr, "flipside: screenshot not written: %s\n", error.c_str());
        return 1;
    }
    s.window().swap();
    std::printf("screenshot written: %s (%d frames)\n", o.screenshotPath.c_str(), frames);
    return 0;
}

int playScripted(engine::Engine& engine, Session& s, const WindowedOptions& o) {
    while (!s.input().quitRequested()) {
        engine.tick(kFixedFrame);
        if (std::optional<int> code = o.afterFrame()) return *code;
        s.window().swap();
    }
    return 0;
}

int play(engine::Engine& engine, Session& s) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    float dt = kFixedFrame;
    while (!s.input().quitRequested()) {
        engine.tick(dt);
        s.window().swap();
        if (SDL_GetWindowFlags(s.window().sdlWindow()) & SDL_WINDOW_MINIMIZED) SDL_Delay(kMinimisedNapMs);
        auto now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        if (elapsed < kShortestFrame) {
            SDL_Delay(static_cast<Uint32>((kShortestFrame - elapsed) * 1000.0) + 1);
            now = Clock::now();
            elapsed = std::chrono::duration<double>(now - last).count();
        }
        last = now;
        dt = static_cast<float>(elapsed);
    }
    return 0;
}

}  // namespace

int runWindowed(const WindowedOptions& o) {
    if (!engine::Engine::exists()) {
        std::fprintf(stderr, "flipside: runWindowed needs a running engine\n");
        return 1;
    }
    engine::Engine& engine = engine::Engine::current();
    const bool screenshot = !o.screenshotPath.empty();

    engine::WindowSettings ws;
    ws.title = o.title;
    ws.width = o.width;
    ws.height = o.height;
    ws.fullscreen = o.fullscreen;
    ws.vsync = o.vsync && !screenshot && !o.afterFrame;  // screenshots and scripts render as fast as they can
    ws.msaaSamples = o.msaaSamples;
    ws.gles = o.gles;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::open(ws, &error);
    if (!window) {
        std::fprintf(stderr, "flipside: %s\n", error.c_str());
        return 1;
    }
    Session session(engine, std::move(window));
    try {
        session.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flipside: cannot draw in this window: %s\n", e.what());
        return 1;
    }
    if (screenshot) return takeScreenshot(engine, session, o);
    return o.afterFrame ? playScripted(engine, session, o) : play(engine, session);
}
