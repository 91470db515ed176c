// Image: pixels in memory (rows top to bottom), the form textures, fonts and screenshots share.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    int channels = 4;  // 1 (coverage or distance) or 4 (RGBA)
    std::vector<std::uint8_t> pixels;

    bool empty() const { return pixels.empty(); }
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * width + x) * channels;
    }
};

}  // namespace eng
