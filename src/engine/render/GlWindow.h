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

private:
    struct Handles;
    explicit GlWindow(std::unique_ptr<Handles> handles, bool gles);
    std::unique_ptr<Handles> handles_;
    bool gles_ = false;
};

}  // namespace eng
