// ImageIo: PNG in and out (stb_image / stb_image_write), for screenshots and texture files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace eng {

// False with `error` set when the file cannot be written.
bool writePng(const Image& image, const std::filesystem::path& path, std::string& error);
std::vector<std::uint8_t> encodePng(const Image& image);
// The largest width or height an image file may declare; a larger one is refused before it is
// decoded (a 4096 x 4096 RGBA image is already 64 MB).
inline constexpr int kMaxImageSide = 4096;

// Images are PNG files; anything else is refused.
// An RGBA image (or 1-channel for grey files when keepGrey). Throws std::runtime_error naming
// the source when the data is not a readable image or is larger than kMaxImageSide a side.
Image decodeImage(const std::vector<std::uint8_t>& bytes, const std::string& source,
                  bool keepGrey = false);
Image loadImageFile(const std::filesystem::path& path, bool keepGrey = false);

}  // namespace eng
