// RenderSurface: somewhere the renderer can draw with OpenGL: a window, or a hidden one made
// through SDL's offscreen driver for headless screenshots.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

namespace eng {

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    virtual bool makeCurrent() = 0;
    // Pixels of the default framebuffer (larger than the window size on high-DPI screens).
    virtual glm::ivec2 drawableSize() const = 0;
    virtual void present() = 0;
    // The hidden surface takes the render size, so a headless frame fills it; a window keeps the
    // size its user gives it.
    virtual void resize(glm::ivec2 /*size*/) {}
    // True for an OpenGL ES 3.0 context (shaders take the "300 es" header).
    virtual bool gles() const = 0;
};

// A hidden surface through SDL's offscreen video driver; null with `error` set when none can be
// had (driver missing, no EGL, no GL 3.3 or ES 3.0).
std::unique_ptr<RenderSurface> createOffscreenSurface(std::string& error);

}  // namespace eng
