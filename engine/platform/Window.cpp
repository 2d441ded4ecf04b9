#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/egl.h>

#include <cstring>

namespace engine {

namespace {

void setContextAttributes(int msaa, bool gles) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa > 0 ? msaa : 0);
}

// Drivers that "open" windows nobody can see. SDL falls back to its offscreen driver when
// no display server answers; a player would get a game running invisibly, so that only
// counts as a display when asked for by name (SDL_VIDEODRIVER=offscreen: screenshots on a
// machine without X).
bool driverHasNoScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return true;
    if (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "evdev") == 0) return true;
    if (std::strcmp(driver, "offscreen") == 0) {
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        return !asked || std::strstr(asked, "offscreen") == nullptr;
    }
    return false;
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowSettings& s, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Window> {
        if (error) *error = why;
        return nullptr;
    };
    // Phones get their ES context through EGL; on X11 the ES path takes that road too
    // instead of GLX, so the desktop runs the code the phones run.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, s.gles ? "1" : "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display available: ") + SDL_GetError());
    if (driverHasNoScreen()) {
        const std::string driver = SDL_GetCurrentVideoDriver();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display available: SDL found no screen (video driver '" + driver +
                    "'); set DISPLAY or WAYLAND_DISPLAY");
    }
    std::unique_ptr<Window> w(new Window());
    w->video_ = true;
    // Controllers are optional: a machine without them still gets a window.
    w->controllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
    std::string lastError;
    // Try with multisampling first, then without: software and older drivers may refuse it.
    for (int msaa : {s.msaaSamples, 0}) {
        if (msaa < 0) continue;
        setContextAttributes(msaa, s.gles);
        w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                      s.height, flags);
        if (!w->window_) {
            lastError = SDL_GetError();
        } else {
            w->context_ = SDL_GL_CreateContext(w->window_);
            if (w->context_) {
                w->msaaSamples_ = msaa;
                break;
            }
            lastError = SDL_GetError();
            SDL_DestroyWindow(w->window_);
            w->window_ = nullptr;
        }
        if (msaa == 0) break;
    }
    if (!w->context_)
        return fail(std::string("cannot open an ") + (s.gles ? "OpenGL ES 3.0" : "OpenGL 3.3") + " window: " + lastError);
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // Asked only on the ES path: libepoxy aborts where no libEGL is installed.
    w->egl_ = s.gles && eglGetCurrentContext() != EGL_NO_CONTEXT;
    w->fullscreen_ = s.fullscreen;
    w->gles_ = s.gles;
    w->setVsync(s.vsync);
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    if (controllers_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::setVsync(bool on) {
    if (!on) {
        SDL_GL_SetSwapInterval(0);
        vsync_ = false;
        return;
    }
    // Adaptive vsync where the driver has it (no stall on a late frame), plain vsync otherwise.
    vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

void Window::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

int Window::drawableWidth() const {
    int w = 0, h = 0;
    drawableSize(w, h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    drawableSize(w, h);
    return h;
}

unsigned Window::id() const { return SDL_GetWindowID(window_); }

}  // namespace engine
