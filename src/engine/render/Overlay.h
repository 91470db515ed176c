// Overlay: screen-space quads drawn after the 3D scene, in the order added. Coordinates are pixels
// of the render size with the origin at the top left, y down (the UI's convention; the camera's
// screen points are bottom-left, see Camera.h). The Renderer draws it; the UI leaves a painter
// that fills it just before, so frames nobody draws cost nothing.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Texture.h"

namespace eng {

struct OverlayQuad {
    enum class Mode {
        Color,          // plain colour; the texture is ignored
        Texture,        // texture times colour (a null texture draws plain colour)
        DistanceField,  // 1-channel signed distance, edge at 0.5; colour gives the fill
    };

    glm::vec2 min{0.0f}, max{0.0f};
    glm::vec2 uvMin{0.0f, 0.0f}, uvMax{1.0f, 1.0f};  // uv (0,0) is the image's top-left pixel
    glm::vec4 color{1.0f};
    std::shared_ptr<const Texture> texture;
    Mode mode = Mode::Texture;
    // DistanceField only: the distance drawn as the edge. Below 0.5 the shape grows past its
    // outline (a glyph's outline or shadow drawn under it); see Font::edgeGrownBy.
    float edge = 0.5f;
    // Clip rectangle (x, y, width, height) in the same pixels; parts outside are not drawn.
    glm::vec4 clip{0.0f, 0.0f, 1e9f, 1e9f};
};

class Overlay {
public:
    using Painter = std::function<void(Overlay&)>;
    void setPainter(Painter painter) { painter_ = std::move(painter); }
    // Fills the overlay for the frame about to be drawn (the Renderer calls it).
    void paint() {
        if (painter_) painter_(*this);
    }

    void clear() { quads_.clear(); }
    void add(const OverlayQuad& quad) { quads_.push_back(quad); }
    const std::vector<OverlayQuad>& quads() const { return quads_; }

    // The render size in pixels (what the UI lays out against); set by the Renderer.
    glm::vec2 size() const { return size_; }
    void setSize(glm::vec2 size) { size_ = size; }

private:
    std::vector<OverlayQuad> quads_;
    Painter painter_;
    glm::vec2 size_{720.0f, 1280.0f};
};

}  // namespace eng
