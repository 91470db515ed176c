// OffscreenSurface: a hidden GL window through SDL's offscreen driver, for headless pictures.
#include "engine/platform/SdlLibrary.h"

#include "engine/render/GlWindow.h"
#include "engine/render/RenderSurface.h"

namespace eng {

namespace {

// Gives the renderer a GL context to draw into with nothing shown on a screen.
// createOffscreenSurface starts SDL video, opens a small hidden window and hands it to the
// surface, which forwards calls to it and presents nothing. Each surface holds one start of the
// video subsystem, given back when it is destroyed.
class OffscreenSurface : public RenderSurface {
public:
    explicit OffscreenSurface(std::unique_ptr<GlWindow> window) : window_(std::move(window)) {}
    ~OffscreenSurface() override {
        // The window must go while SDL video is still running, so it is released before the
        // subsystem rather than by the member's own destructor afterwards.
        window_.reset();
        sdl()->QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool makeCurrent() override { return window_->makeCurrent(); }
    glm::ivec2 drawableSize() const override { return window_->drawableSize(); }
    void present() override {}
    void resize(glm::ivec2 size) override {
        if (window_->drawableSize() != size) window_->setSize(size);
    }
    bool gles() const override { return window_->gles(); }

private:
    std::unique_ptr<GlWindow> window_;
};

}  // namespace

std::unique_ptr<RenderSurface> createOffscreenSurface(std::string& error) {
    if (!sdl(&error)) return nullptr;
    // Only the offscreen driver: a headless run must never open a window on a desktop.
    if (!sdl()->WasInit(SDL_INIT_VIDEO)) sdl()->SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (sdl()->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL offscreen video driver unavailable: ") + sdl()->GetError();
        return nullptr;
    }
    GlWindow::Options options;
    // Only a starting size; resize() changes it later.
    options.size = {16, 16};
    options.hidden = true;
    options.resizable = false;
    auto window = GlWindow::open(options, error);
    if (!window) {
        // No surface exists yet to undo the successful InitSubSystem, so it is balanced here.
        sdl()->QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<OffscreenSurface>(std::move(window));
}

}  // namespace eng
