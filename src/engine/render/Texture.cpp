// Texture: CPU side of a sampled image; see Texture.h.
#include "engine/render/Texture.h"

#include <atomic>

namespace eng {

namespace {
// Atomic, so textures made on different threads still get different ids.
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(Image image, bool linearFilter)
    : image_(std::move(image)), linearFilter_(linearFilter), id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::fromImage(Image image, bool linearFilter) {
    return std::make_shared<Texture>(std::move(image), linearFilter);
}

void Texture::replace(Image image) {
    image_ = std::move(image);
    // The id stays the same; the new version is what makes opaque() look at the pixels again.
    ++version_;
}

bool Texture::opaque() const {
    // opaqueVersion_ starts at 0 and version_ at 1, so the first call always scans.
    if (opaqueVersion_ == version_) return opaque_;
    const int channels = image_.channels;
    bool all = (channels == 1 || channels == 4) && !image_.pixels.empty();
    // Visits the last channel of each pixel: indices 3, 7, 11 for RGBA, every value for one
    // channel. Stops at the first that is not 255.
    for (std::size_t i = static_cast<std::size_t>(channels - 1); all && i < image_.pixels.size();
         i += static_cast<std::size_t>(channels))
        all = image_.pixels[i] == 255;
    opaque_ = all;
    opaqueVersion_ = version_;
    return opaque_;
}

}  // namespace eng
