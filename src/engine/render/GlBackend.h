// GlBackend: the OpenGL side of the renderer: shaders, GPU copies of meshes and textures, and
// submission of a DrawList and an Overlay. GL types stay in the .cpp.
//
// Every frame is drawn the same way: into the default framebuffer of the current surface (a
// window's, or the hidden one's headless), the picture in its letterbox box, and read back from
// there. There is no offscreen target, so what is read is what is presented.
//
// Every call needs the backend's context current. Construct it with the context current too.
#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Image.h"

namespace eng {

struct DrawList;
struct Letterbox;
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

    // Starts a frame in the default framebuffer of `drawable` pixels: the picture goes in the
    // box `picture` (cleared to `clear`), the bars around it are cleared black.
    void beginFrame(glm::ivec2 drawable, const Letterbox& picture, glm::vec4 clear);
    void drawScene(const DrawList& list);
    // Draws the overlay's quads over the whole picture (its size() spans the box).
    void drawOverlay(const Overlay& overlay);
    // The picture's pixels as the default framebuffer holds them now (before it is presented),
    // rows top to bottom, RGBA, opaque; the size of the last frame's box.
    Image readPixels() const;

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
