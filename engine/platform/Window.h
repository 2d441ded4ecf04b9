#pragma once
// Window: the game's SDL window with its OpenGL 3.3 core context (OpenGL ES 3 when built
// for phones). Opening fails cleanly, with a reason, when there is no display.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Flipside Moto";
    int width = 1280;  // screen points
    int height = 720;
    bool fullscreen = false;  // borderless, at the desktop's resolution
    bool resizable = true;
    bool vsync = true;
    // Multisampling of the window's own framebuffer; 0: none (the GL backend multisamples the
    // 3D scene itself, at the picture quality's sample count). Falls back to none when the
    // display cannot.
    int msaaSamples = 0;
    bool hidden = false;
};

class Window {
public:
    // The open window with its context current, or nullptr with the reason in `error`
    // ("no display available: ..." when there is no screen to open it on).
    static std::unique_ptr<Window> open(const WindowSettings& settings, std::string* error = nullptr);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Presents the frame drawn since the last swap (waits for vsync when it is on).
    void swap();
    void setVsync(bool on);
    bool vsync() const { return vsync_; }

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }

    // Size in screen points (mouse coordinates) and in pixels (what is drawn).
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;
    void drawableSize(int& width, int& height) const;
    int msaaSamples() const { return msaaSamples_; }
    unsigned id() const;
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    int msaaSamples_ = 0;
    bool video_ = false;
    bool controllers_ = false;
};

}  // namespace engine
