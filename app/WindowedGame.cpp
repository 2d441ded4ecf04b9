/*
 * Runs the game in a window for an engine that already exists and turns the way it ended into an
 * exit code. runWindowed builds a Session, which ties the window to the engine's render and input
 * subsystems, and a FrameRunner, which ticks, presents and times frames for whichever of the three
 * loops is chosen. Each loop ticks before it swaps, which leaves a gap where a finished frame can
 * be saved or a script can stop the run. Session::start has to succeed before a loop begins,
 * because the loops read the input source it creates.
 */
#include "app/WindowedGame.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "app/LaunchTimes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameStats.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/SdlInputSource.h"
#include "engine/platform/Window.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "profile/GameSettings.h"

namespace {

// Seconds per frame when frameSeconds is not above 0; play then needs it only for its first frame,
// before there is a measured time.
constexpr float kFixedFrame = 1.0f / 60.0f;
// Without vsync (or while minimised) the loop still rests, instead of spinning a core.
constexpr double kShortestFrame = 1.0 / 240.0;
constexpr Uint32 kMinimisedNapMs = 50;

// Puts the engine back the way it was (null renderer, no SDL input) before the window
// and its GL context go away, whichever way the loop ends.
class Session {
public:
    Session(engine::Engine& e, std::unique_ptr<engine::Window> w, bool vsyncAllowed)
        : engine_(e), window_(std::move(w)), vsyncAllowed_(vsyncAllowed) {}
    // Also runs when start threw, in which case input_ may still be null. The display hook goes
    // first because it holds a plain pointer to the window, and the input source is unregistered
    // before it is destroyed because the engine was given only its address.
    ~Session() {
        GameSettings::setDisplayHook(nullptr);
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
        // The description must be read before the move below, which leaves backend empty.
        engine::Debug::log("window " + std::to_string(w->drawableWidth()) + "x" + std::to_string(w->drawableHeight()) +
                           ", " + backend->description() + (w->egl() ? ", through EGL" : ""));
        rs.setBackend(std::move(backend));
        input_ = std::make_unique<engine::SdlInputSource>(w);
        engine_.subsystem<engine::InputSystem>().addSource(input_.get());
        // The settings screen's fullscreen and vsync switches reach the window at once; F11 is
        // remembered like the switch. Scripts and screenshots keep vsync off whatever is chosen.
        const bool vsyncAllowed = vsyncAllowed_;
        // Vsync is compared with the value after the permission is applied: chosen but not allowed
        // gives false, so a window already without vsync is left alone.
        GameSettings::setDisplayHook([w, vsyncAllowed](GameSettings::Display d) {
            if (w->fullscreen() != d.fullscreen) w->setFullscreen(d.fullscreen);
            if (w->vsync() != (d.vsync && vsyncAllowed)) w->setVsync(d.vsync && vsyncAllowed);
        });
        input_->onFullscreenToggled([](bool on) { GameSettings::setFullscreen(on); });
    }

private:
    engine::Engine& engine_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::SdlInputSource> input_;
    bool vsyncAllowed_;
};

// Runs the frames of every loop below: ticks the engine, presents, and keeps the frame times.
class FrameRunner {
public:
    FrameRunner(engine::Engine& engine, Session& session, std::function<void()> onFrame)
        : engine_(engine), session_(session), onFrame_(std::move(onFrame)) {}

    // A frame's interval runs from its start to the next one's start, so each tick first completes
    // and records the frame before it. The caller's swap fills in its part of current_ in between.
    void tick(float dt) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        if (started_) current_.interval = seconds(frameStart_, start);
        if (started_ && recording_) stats_.record(current_);
        started_ = true;
        frameStart_ = start;
        engine_.tick(dt);
        current_ = {};
        current_.tick = seconds(start, Clock::now());
        const auto parts = engine::FrameStats::takeFrame();
        current_.physics = parts[static_cast<int>(engine::FramePart::Physics)];
        current_.render = parts[static_cast<int>(engine::FramePart::Render)];
        // Called after the tick time is taken, so its cost shows in the frame's interval but not
        // in its tick.
        if (onFrame_) onFrame_();
    }
    void swap() {
        const auto start = std::chrono::steady_clock::now();
        session_.window().swap();
        current_.swap = seconds(start, std::chrono::steady_clock::now());
        if (!shown_) launch_times::mark("first frame shown");
        shown_ = true;
    }
    void record(bool on) { recording_ = on; }
    // Counts the frame still open, up to now.
    void finish() {
        // Without this the last frame would be lost: 120 ticks record 119 frames, and this adds
        // the 120th. Clearing started_ makes a second call do nothing.
        if (!started_ || !recording_) return;
        current_.interval = seconds(frameStart_, std::chrono::steady_clock::now());
        stats_.record(current_);
        started_ = false;
    }
    const engine::FrameStats& stats() const { return stats_; }

private:
    static double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    }

    engine::Engine& engine_;
    Session& session_;
    std::function<void()> onFrame_;
    engine::FrameStats stats_;
    engine::FrameStats::Frame current_;
    std::chrono::steady_clock::time_point frameStart_;
    bool started_ = false;
    bool recording_ = false;
    bool shown_ = false;
};

float fixedFrame(const WindowedOptions& o) { return o.frameSeconds > 0 ? o.frameSeconds : kFixedFrame; }

int takeScreenshot(engine::Engine& engine, FrameRunner& run, Session& s, const WindowedOptions& o) {
    // Zero or a negative count still renders one frame, so there is something to save.
    const int frames = std::max(1, o.frames);
    for (int i = 0; i < frames; ++i) {
        run.tick(fixedFrame(o));
        if (s.input().quitRequested()) {
            std::fprintf(stderr, "flipside: window closed before the screenshot was taken\n");
            return 1;
        }
        // Skips the swap for the last frame only: of 120 frames, 119 are presented here and one
        // after the file is written.
        if (i + 1 < frames) run.swap();
    }
    // The last frame is still in the back buffer: read it before presenting it.
    std::string error;
    if (!engine.subsystem<engine::RenderSystem>().saveScreenshot(o.screenshotPath, &error)) {
        std::fprintf(stderr, "flipside: screenshot not written: %s\n", error.c_str());
        return 1;
    }
    run.swap();
    std::printf("screenshot written: %s (%d frames)\n", o.screenshotPath.c_str(), frames);
    return 0;
}

int playScripted(FrameRunner& run, Session& s, const WindowedOptions& o) {
    while (!s.input().quitRequested()) {
        run.tick(fixedFrame(o));
        // Tests whether there is a code, not its value, so 0 ends the run too. The frame that ends
        // it is not presented.
        if (std::optional<int> code = o.afterFrame()) return *code;
        run.swap();
    }
    return 0;
}

// Each frame advances the game by the measured length of the one before, unless frameSeconds fixes
// the step; the pacing below applies either way.
int play(FrameRunner& run, Session& s, const WindowedOptions& o) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    float dt = fixedFrame(o);
    while (!s.input().quitRequested()) {
        run.tick(o.frameSeconds > 0 ? o.frameSeconds : dt);
        run.swap();
        if (SDL_GetWindowFlags(s.window().sdlWindow()) & SDL_WINDOW_MINIMIZED) SDL_Delay(kMinimisedNapMs);
        auto now = Clock::now();
        double elapsed = std::chrono::duration<double>(now - last).count();
        if (elapsed < kShortestFrame) {
            // SDL_Delay takes whole milliseconds, so the cast rounds down and the 1 makes up for
            // it. After a 1 ms frame, 3.17 ms remain of 4.17, which becomes 3 + 1 = 4 ms.
            SDL_Delay(static_cast<Uint32>((kShortestFrame - elapsed) * 1000.0) + 1);
            now = Clock::now();
            // Measured again so that the rest counts in the next dt; otherwise the game would run
            // slower than real time.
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
    ws.gles = o.gles;
    std::string error;
    std::unique_ptr<engine::Window> window = engine::Window::open(ws, &error);
    if (!window) {
        std::fprintf(stderr, "flipside: %s\n", error.c_str());
        return 1;
    }
    // ws.vsync is also the permission passed on, so a launch without vsync cannot gain it from the
    // settings. From here on, every way out of the function runs the Session's destructor.
    Session session(engine, std::move(window), ws.vsync);
    try {
        session.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flipside: cannot draw in this window: %s\n", e.what());
        return 1;
    }
    launch_times::mark("window open");
    // SDL's video is up: the sound device may now open beside it, off this thread.
    engine::Audio::system().openInBackground();
    FrameRunner run(engine, session, o.onFrame);
    run.record(o.frameStats);
    // Whatever a frame throws (a level or bike file the loaders could not read, say) ends the
    // game with the reason, not with an abort.
    int code = 1;
    try {
        // A screenshot path wins over afterFrame, which is then not called. If a loop throws, code
        // keeps its starting value of 1.
        code = screenshot ? takeScreenshot(engine, run, session, o)
                          : (o.afterFrame ? playScripted(run, session, o) : play(run, session, o));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flipside: %s\n", e.what());
    }
    run.finish();
    if (o.frameStats) std::fputs((launch_times::report() + run.stats().report()).c_str(), stdout);
    return code;
}
