// Texture: CPU side of a sampled image; see Texture.h.
#include "engine/render/Texture.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<std::uint64_t> nextTextureId{1};
}

Texture::Texture(Image image, bool linearFilter)
    : image_(std::move(image)), linearFilter_(linearFilter), id_(nextTextureId++) {}

std::shared_ptr<Texture> Texture::fromImage(Image image, bool linearFilter) {
    return std::make_shared<Texture>(std::move(image), linearFilter);
}

void Texture::replace(Image image) {
    image_ = std::move(image);
    ++version_;
}

}  // namespace eng
