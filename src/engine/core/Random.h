// Random: the one seedable source of uniform random numbers.
//
// Integer draws exclude the upper bound; float draws include both bounds. The draws are our own
// arithmetic over a 64-bit generator, so a seed gives the same numbers on every platform.
#pragma once

#include <cstdint>

namespace eng {

class Random {
public:
    explicit Random(std::uint64_t seed = 0x9E3779B97F4A7C15ull) { reseed(seed); }
    void reseed(std::uint64_t seed);

    // min <= n < max; returns min when max <= min.
    int range(int min, int max);
    // min <= x <= max.
    float range(float min, float max);
    // 0 <= x <= 1.
    float value();
    std::uint64_t next();

private:
    std::uint64_t state_[4]{};
};

}  // namespace eng
