// Gradient: a colour that varies over 0..1, from colour keys and alpha keys blended linearly.
// Pure value type; particles use it for colour over their life.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Gradient {
public:
    struct ColorKey {
        float time = 0.0f;
        glm::vec3 color{1.0f};
    };
    struct AlphaKey {
        float time = 0.0f;
        float alpha = 1.0f;
    };

    Gradient() = default;
    // Keys in any order; they are kept sorted by time.
    Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas);
    // A constant colour.
    static Gradient solid(const glm::vec4& color);

    // The colour at t (clamped to 0..1). Before the first key and after the last the end keys hold;
    // no colour keys gives white, no alpha keys gives opaque.
    glm::vec4 evaluate(float t) const;

    const std::vector<ColorKey>& colorKeys() const { return colors_; }
    const std::vector<AlphaKey>& alphaKeys() const { return alphas_; }

    friend bool operator==(const Gradient& a, const Gradient& b);

private:
    std::vector<ColorKey> colors_;
    std::vector<AlphaKey> alphas_;
};

}  // namespace eng
