// GlWindow: window and context creation over SDL.
#include "engine/render/GlWindow.h"

#include <cstring>
#include <optional>

#include "engine/platform/SdlLibrary.h"

namespace eng {

// Opens an SDL window with an OpenGL context and keeps the two together until the destructor
// releases them. Opening tries desktop GL first and ES second, with a new window for each try, and
// records the title and flags so that an equal window can be made later. That matters under the
// offscreen driver, where a resize goes through followResize, which builds a replacement window
// and moves the context onto it. The remaining methods pass through to SDL on the stored window
// and context.
struct GlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string title;
    Uint32 flags = 0;
    // Under SDL's offscreen driver: the size the window's GL surface was made with.
    std::optional<glm::ivec2> fixedSurface;
};

namespace {

// Must run before CreateWindow: SDL reads these attributes when it makes the window and context,
// and the reset drops whatever an earlier attempt asked for.
void requestContext(bool gles) {
    sdl()->GL_ResetAttributes();
    sdl()->GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    sdl()->GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    sdl()->GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    sdl()->GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sdl()->GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const Options& options, std::string& error) {
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Full screen is asked of the window manager; with none (a bare X server, a kiosk) the window
    // would keep its size while SDL reports the screen's, so it is made the screen's size in the
    // first place.
    SDL_Rect place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y};
    SDL_Rect screen;
    if (options.fullscreen && sdl()->GetDisplayBounds(0, &screen) == 0) place = screen;
    std::string failures;
    for (bool gles : {false, true}) {
        requestContext(gles);
        auto h = std::make_unique<Handles>();
        h->window = sdl()->CreateWindow(options.title.c_str(), place.x, place.y, place.w, place.h, flags);
        // A window that cannot be made ends the whole attempt; only a refused context moves on to
        // ES.
        if (!h->window) {
            error = std::string("cannot create a window: ") + sdl()->GetError();
            return nullptr;
        }
        h->context = sdl()->GL_CreateContext(h->window);
        if (h->context) {
            h->title = options.title;
            h->flags = flags;
            const char* driver = sdl()->GetCurrentVideoDriver();
            // Only this driver sets fixedSurface, and its presence is what lets followResize do
            // any work.
            if (driver && std::strcmp(driver, "offscreen") == 0) {
                int w = 0, hgt = 0;
                sdl()->GetWindowSize(h->window, &w, &hgt);
                h->fixedSurface = glm::ivec2(w, hgt);
            }
            return std::unique_ptr<GlWindow>(new GlWindow(std::move(h), gles));
        }
        // The error text is taken before DestroyWindow, as a later SDL call may replace it.
        // Handles has no destructor, so this attempt's window has to be destroyed by hand.
        failures += std::string(gles ? "; OpenGL ES 3.0: " : "OpenGL 3.3 core: ") + sdl()->GetError();
        sdl()->DestroyWindow(h->window);
    }
    error = "no usable OpenGL context (" + failures + ")";
    return nullptr;
}

GlWindow::GlWindow(std::unique_ptr<Handles> handles, bool gles)
    : handles_(std::move(handles)), gles_(gles) {}

// The context goes before the window it was made for.
GlWindow::~GlWindow() {
    if (handles_->context) sdl()->GL_DeleteContext(handles_->context);
    if (handles_->window) sdl()->DestroyWindow(handles_->window);
}

bool GlWindow::makeCurrent() {
    return sdl()->GL_MakeCurrent(handles_->window, handles_->context) == 0;
}

glm::ivec2 GlWindow::drawableSize() const {
    int w = 0, h = 0;
    sdl()->GL_GetDrawableSize(handles_->window, &w, &h);
    return {w, h};
}

void GlWindow::present() { sdl()->GL_SwapWindow(handles_->window); }

glm::ivec2 GlWindow::windowSize() const {
    int w = 0, h = 0;
    sdl()->GetWindowSize(handles_->window, &w, &h);
    return {w, h};
}

std::uint32_t GlWindow::windowId() const { return sdl()->GetWindowID(handles_->window); }

void GlWindow::setSize(glm::ivec2 size) {
    sdl()->SetWindowSize(handles_->window, size.x, size.y);
    followResize();
}

void GlWindow::followResize() {
    Handles& h = *handles_;
    const glm::ivec2 size = windowSize();
    // Returns at once on other drivers, and also when the size is unchanged, so repeated calls do
    // not rebuild the window.
    if (!h.fixedSurface || *h.fixedSurface == size) return;
    requestContext(gles_);  // the new surface takes the context's framebuffer settings
    SDL_Window* fresh = sdl()->CreateWindow(h.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            size.x, size.y, h.flags);
    if (!fresh) return;
    // The old window is kept until the context is current on the new one. If that fails, the new
    // window is dropped and the context is bound to the old one again, leaving handles_ as it was.
    if (sdl()->GL_MakeCurrent(fresh, h.context) != 0) {
        sdl()->DestroyWindow(fresh);
        makeCurrent();
        return;
    }
    sdl()->DestroyWindow(h.window);
    h.window = fresh;
    h.fixedSurface = size;
}

bool GlWindow::enableVsync() {
    makeCurrent();
    return sdl()->GL_SetSwapInterval(1) == 0;
}

}  // namespace eng
