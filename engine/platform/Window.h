#pragma once
// Window: the game's SDL window with its OpenGL 3.3 core context, or an OpenGL ES 3.0 one (the
// phones' API; the default when built with FLIPSIDE_GLES). Opening fails cleanly, with a
// reason, when there is no display or no such context.
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

#if defined(FLIPSIDE_GLES)
inline constexpr bool kGlesByDefault = true;
#else
inline constexpr bool kGlesByDefault = false;
#endif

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
    bool gles = kGlesByDefault;  // ask for OpenGL ES 3.0 instead of desktop OpenGL 3.3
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
    bool gles() const { return gles_; }
    bool egl() const { return egl_; }  // the context came through EGL (always on phones)
    unsigned id() const;
    SDL_Window* sdlWindow() const { return window_; }

private:
    Window() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    int msaaSamples_ = 0;
    bool gles_ = false;
    bool egl_ = false;
    bool video_ = false;
    bool controllers_ = false;
};

}  // namespace engine
