// Texture: an image the renderer can sample. Pure CPU data; the renderer uploads it to the GPU
// the first time it is drawn and again after replace(), so textures can be made with no GL
// context (headless loading, tests) and outlive the renderer safely.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/Image.h"

namespace eng {

class Texture {
public:
    // A 1-channel image samples as (v, v, v, v) in Texture mode and as a distance in DistanceField
    // mode; 4-channel images are straight-alpha RGBA.
    static std::shared_ptr<Texture> fromImage(Image image, bool linearFilter = true);

    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const Image& image() const { return image_; }
    bool linearFilter() const { return linearFilter_; }

    // New pixels (any size); the renderer re-uploads on the next draw.
    void replace(Image image);

    // Every texel samples with alpha 1 (a 1-channel image samples its value as alpha): drawn
    // through it, a colour keeps its own alpha. Found on the first ask after each change.
    bool opaque() const;

    // For the renderer's GPU cache: a process-unique id and a counter bumped by replace().
    std::uint64_t id() const { return id_; }
    std::uint64_t version() const { return version_; }

    Texture(Image image, bool linearFilter);

private:
    Image image_;
    bool linearFilter_ = true;
    std::uint64_t id_ = 0;
    std::uint64_t version_ = 1;
    mutable std::uint64_t opaqueVersion_ = 0;  // the version opaque_ was found for
    mutable bool opaque_ = false;
};

}  // namespace eng
