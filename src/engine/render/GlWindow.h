// GlWindow: an SDL window with an OpenGL 3.3 core context (falling back to OpenGL ES 3.0).
// SDL's video subsystem must be initialised by the caller and outlive the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/RenderSurface.h"

namespace eng {

class GlWindow : public RenderSurface {
public:
    struct Options {
        std::string title = "Cubetrail";
        glm::ivec2 size{720, 1280};
        bool fullscreen = false;
        bool resizable = true;
        bool hidden = false;
    };

    static std::unique_ptr<GlWindow> open(const Options& options, std::string& error);
    ~GlWindow() override;
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    bool makeCurrent() override;
    glm::ivec2 drawableSize() const override;
    void present() override;
    bool gles() const override { return gles_; }

    // Window size in screen coordinates (what mouse events report).
    glm::ivec2 windowSize() const;
    std::uint32_t windowId() const;
    // Swap interval 1; false when the driver refuses (the caller then paces frames itself).
    bool enableVsync();

    // Resizes the window (the program's own resize: the hidden surface, tests).
    void setSize(glm::ivec2 size);
    // Brings the drawable to the window's size after a resize. SDL's offscreen driver keeps a
    // window's GL surface at the size it was made with (the drawable size it reports is not what
    // can be drawn), so there the window is made anew at its new size and takes over the context,
    // GL objects and all; elsewhere the drawable follows by itself and this does nothing. The
    // window's id changes when it is made anew.
    void followResize();

private:
    struct Handles;
    GlWindow(std::unique_ptr<Handles> handles, bool gles);
    std::unique_ptr<Handles> handles_;
    bool gles_ = false;
};

}  // namespace eng
