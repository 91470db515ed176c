// Gradient: key sorting and evaluation.
#include "engine/render/Gradient.h"

#include <algorithm>

namespace eng {

namespace {

// Evaluates colour and alpha as two independent tracks that share one lookup. The constructor
// sorts both key lists by time, and sample() relies on that order: it returns the end keys outside
// their range and otherwise blends the two neighbours of t. Equality also works on the sorted
// lists.
template <class Key, class Value, class Get>
Value sample(const std::vector<Key>& keys, float t, Value none, Get get) {
    if (keys.empty()) return none;
    if (t <= keys.front().time) return get(keys.front());
    if (t >= keys.back().time) return get(keys.back());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Stops at the first key at or after t, so a lies before t. With keys at 0.2 and 0.6, t =
        // 0.3 gives f = 0.1 / 0.4 = 0.25.
        if (t > keys[i].time) continue;
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        float span = b.time - a.time;
        float f = span > 0.0f ? (t - a.time) / span : 1.0f;
        return get(a) + (get(b) - get(a)) * f;
    }
    return get(keys.back());
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colors, std::vector<AlphaKey> alphas)
    : colors_(std::move(colors)), alphas_(std::move(alphas)) {
    // Stable, because keys with equal times form a hard step and their given order decides which
    // value comes before it and which after.
    std::stable_sort(colors_.begin(), colors_.end(),
                     [](const ColorKey& a, const ColorKey& b) { return a.time < b.time; });
    std::stable_sort(alphas_.begin(), alphas_.end(),
                     [](const AlphaKey& a, const AlphaKey& b) { return a.time < b.time; });
}

Gradient Gradient::solid(const glm::vec4& color) {
    // With a single key per track, every t hits one of the end cases in sample().
    return Gradient({{0.0f, glm::vec3(color)}}, {{0.0f, color.a}});
}

glm::vec4 Gradient::evaluate(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    glm::vec3 rgb = sample(colors_, t, glm::vec3(1.0f), [](const ColorKey& k) { return k.color; });
    float a = sample(alphas_, t, 1.0f, [](const AlphaKey& k) { return k.alpha; });
    return {rgb, a};
}

bool operator==(const Gradient& a, const Gradient& b) {
    // The four-iterator form also compares lengths. Times and values must match exactly, with no
    // tolerance.
    auto sameColors = std::equal(a.colors_.begin(), a.colors_.end(), b.colors_.begin(),
                                 b.colors_.end(), [](const auto& x, const auto& y) {
                                     return x.time == y.time && x.color == y.color;
                                 });
    auto sameAlphas = std::equal(a.alphas_.begin(), a.alphas_.end(), b.alphas_.begin(),
                                 b.alphas_.end(), [](const auto& x, const auto& y) {
                                     return x.time == y.time && x.alpha == y.alpha;
                                 });
    return sameColors && sameAlphas;
}

}  // namespace eng
