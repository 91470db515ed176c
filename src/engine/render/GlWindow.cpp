// GlWindow: window and context creation over SDL.
#include "engine/render/GlWindow.h"

#include "engine/platform/SdlLibrary.h"

namespace eng {

// Opens an SDL window with a GL context and owns the pair until destruction. open() tries a
// desktop core context first and an ES one second, and hands the first pair that works to the
// private constructor. A constructed object therefore starts with both handles set, and the other
// methods pass them straight to SDL. When open() returns null, `error` holds the reason.
struct GlWindow::Handles {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

void requestContext(bool gles) {
    // SDL keeps these attributes between calls, so clear them to stop one attempt leaking into the
    // next.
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
    std::string failures;
    for (bool gles : {false, true}) {
        // SDL reads the attributes while creating the window, so they must be set first, and each
        // attempt needs a window of its own.
        requestContext(gles);
        auto h = std::make_unique<Handles>();
        h->window = sdl()->CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, options.size.x, options.size.y, flags);
        // A failed window ends the search at once; only a failed context moves on to ES.
        if (!h->window) {
            error = std::string("cannot create a window: ") + sdl()->GetError();
            return nullptr;
        }
        h->context = sdl()->GL_CreateContext(h->window);
        if (h->context) return std::unique_ptr<GlWindow>(new GlWindow(std::move(h), gles));
        // Read SDL's error before the next SDL call can replace it.
        failures += std::string(gles ? "; OpenGL ES 3.0: " : "OpenGL 3.3 core: ") + sdl()->GetError();
        // Handles has no destructor, so a rejected window must be destroyed by hand.
        sdl()->DestroyWindow(h->window);
    }
    error = "no usable OpenGL context (" + failures + ")";
    return nullptr;
}

GlWindow::GlWindow(std::unique_ptr<Handles> handles, bool gles)
    : handles_(std::move(handles)), gles_(gles) {}

GlWindow::~GlWindow() {
    // The context was made for this window, so it goes first.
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

bool GlWindow::enableVsync() {
    // The swap interval applies to the current context, so this window's context is made current
    // first.
    makeCurrent();
    return sdl()->GL_SetSwapInterval(1) == 0;
}

}  // namespace eng
