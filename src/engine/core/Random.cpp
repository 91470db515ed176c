// Random: xoshiro256** seeded through splitmix64, with our own uniform draws.
#include "engine/core/Random.h"

#include <limits>

namespace eng {

namespace {

// Expands one seed into four state words and draws all numbers from that state through next().
// Every draw moves the same sequence on, so the order of calls decides what each caller gets.
std::uint64_t splitmix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

void Random::reseed(std::uint64_t seed) {
    // splitmix advances seed through its reference, so each word differs in origin.
    for (auto& s : state_) s = splitmix(seed);
}

std::uint64_t Random::next() {
    std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
    // Saved before state_[1] changes below.
    std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // Widened first, because the distance between two ints can overflow an int.
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
    // With span 10 the limit is 18446744073709551610, a multiple of 10; the few draws from there
    // up are repeated.
    std::uint64_t r = next();
    while (r >= limit) r = next();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::value() {
    // 24 bits over (2^24 - 1) reaches both 0 and 1 exactly.
    constexpr double kTop = static_cast<double>((1u << 24) - 1);
    return static_cast<float>(static_cast<double>(next() >> 40) / kTop);
}

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace eng
