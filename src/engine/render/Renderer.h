// Renderer: the system that draws the backdrop Overlay, then the active scene (mesh renderers in
// instanced batches, trails, particles, 3D text), then the Overlay, into a frame of the render
// size. The backdrop is for screen-space pictures that sit behind the world (a UI canvas in the
// camera's view); it writes no depth, so everything 3D draws over it.
//
// Every frame takes one path: it is drawn into the default framebuffer of a surface, the picture
// letterboxed at the render size in the surface's drawable, and a screenshot reads it back from
// there. With a window attached the surface is the window, and the frame is presented; without
// one (headless) it is a hidden surface of the render size, made through SDL's offscreen driver
// the first time render() runs. If no GL can be had, render() does nothing, capture() returns
// nothing, and the reason is printed once and kept in lastError(): the game goes on.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/System.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Image.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderRegistry.h"

namespace eng {

class RenderSurface;
class Font;

class Renderer : public System {
public:
    Renderer();
    ~Renderer() override;

    Overlay& overlay() { return overlay_; }
    Overlay& backdrop() { return backdrop_; }

    // The size of the frame in pixels: what cameras (Camera::pixelSize), the overlay and
    // screenshots measure in.
    void setRenderSize(glm::ivec2 size);
    glm::ivec2 renderSize() const { return size_; }

    // Draw into a window from now on (null: back to the offscreen surface, made when needed).
    // The surface must stay alive while attached.
    void attachSurface(RenderSurface* surface);

    // Labels without a font of their own use this one.
    void setDefaultFont(std::shared_ptr<const Font> font) { defaultFont_ = std::move(font); }

    void render(Engine& engine) override;
    void sceneUnloading(Engine& engine, Scene& scene) override;

    // Whether the next frames are to be read back by capture(). A window's frame is read from
    // its framebuffer just before it is presented, so it has to be asked for before render();
    // headless frames can always be read.
    void setCaptureNext(bool capture) { captureNext_ = capture; }

    // The last frame's picture as presented, rows top to bottom, RGBA, opaque, of the size it
    // has on the surface (the render size, unless a window is set to another aspect); empty if
    // none could be drawn, or a window's frame was not asked for with setCaptureNext.
    std::optional<Image> capture();
    bool available() const { return static_cast<bool>(gpu_); }
    const std::string& lastError() const { return error_; }
    // Draw calls, instances and triangles of the last frame.
    RenderStats stats() const { return gpu_ ? gpu_->stats() : RenderStats{}; }
    long long framesRendered() const { return framesRendered_; }
    // The draw list of the last frame (for tests and the benchmark).
    const DrawList& lastDrawList() const { return list_; }

private:
    bool ensureGpu();
    void releaseGpu();

    Overlay overlay_;
    Overlay backdrop_;
    glm::ivec2 size_{720, 1280};
    RenderSurface* surface_ = nullptr;
    std::unique_ptr<RenderSurface> offscreen_;
    std::unique_ptr<GlBackend> gpu_;
    std::shared_ptr<const Font> defaultFont_;
    DrawList list_;
    // What the active scene draws, offered to the engine from the first frame drawn on.
    RenderRegistry drawn_;
    Engine* registryHost_ = nullptr;
    std::string error_;
    bool failed_ = false;
    bool captureNext_ = false;
    std::optional<Image> captured_;  // a window's last frame, read before it was presented
    long long framesRendered_ = 0;
};

}  // namespace eng
