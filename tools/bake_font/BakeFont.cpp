// bake_font: bakes a TrueType font's distance atlas and glyph table into the files the game
// loads instead of baking at every launch (engine/render/BakedFontFile.h).
//
//   build/release/tools/bake_font/bake_font content/fonts/DejaVuSans.ttf content/fonts
//
// Deterministic: the same font file gives the same bytes, which the generator test checks.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/render/BakedFontFile.h"
#include "engine/render/Font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bake_font FONT.ttf OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path font = argv[1];
    std::ifstream in(font, std::ios::binary);
    if (!in) {
        std::cerr << "bake_font: " << font.string() << ": cannot be read\n";
        return 1;
    }
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    try {
        eng::BakedFace baked = eng::Font::bake(data, font.string());
        std::string error;
        if (!eng::writeBakedFont(baked, font, data, argv[2], error)) {
            std::cerr << "bake_font: " << error << "\n";
            return 1;
        }
    } catch (const std::runtime_error& e) {
        std::cerr << "bake_font: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
