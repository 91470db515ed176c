// GlBackend: the OpenGL side of the renderer: shaders, GPU copies of meshes and textures, the
// frame's offscreen target, and submission of a DrawList and an Overlay. GL types stay in the .cpp.
//
// Every call needs the backend's context current. Construct it with the context current too.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace eng {

struct DrawList;
class Overlay;

struct RenderStats {
    int drawCalls = 0;   // glDraw* calls of the last frame (scene and overlay)
    // Mesh instances of the frame's batches, those culled as unseen included; `culled` of them
    // were left out of the draws.
    int instances = 0;
    int culled = 0;
    int triangles = 0;
};

class GlBackend {
public:
    // Null with `error` set when the shaders do not build (a driver without GLSL 3.30 / ES 3.00).
    static std::unique_ptr<GlBackend> create(bool gles, std::string& error);
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    // Starts a frame into the offscreen target of this size, cleared to `clear`.
    void beginFrame(glm::ivec2 size, glm::vec4 clear);
    // Starts a frame straight into the default framebuffer (a window's, of exactly this size),
    // cleared to `clear`: no offscreen target, nothing to blit, nothing readPixels can read.
    void beginScreenFrame(glm::ivec2 size, glm::vec4 clear);
    void drawScene(const DrawList& list);
    void drawOverlay(const Overlay& overlay);
    // The frame's pixels, rows top to bottom, RGBA.
    Image readPixels() const;
    // Copies the frame, letterboxed, into the default framebuffer of this drawable size.
    void blitToScreen(glm::ivec2 drawable);

    const RenderStats& stats() const { return stats_; }
    // The scene shader's source with its version header (the benchmark's bare loop shares it).
    static std::string sceneShaderSource(bool vertex, bool gles);
    const std::string& glVersion() const { return version_; }

private:
    struct State;
    GlBackend();
    std::unique_ptr<State> state_;
    RenderStats stats_;
    std::string version_;
};

}  // namespace eng
