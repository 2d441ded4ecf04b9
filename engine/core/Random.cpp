/*
 * Draws all values from one Mersenne Twister, created on first use from the random device; seed()
 * restarts it, making the sequence of draws repeatable.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937& generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void seed(std::uint32_t value) { generator().seed(value); }

int range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // This distribution includes both ends, so range(0, 3) draws 0, 1 or 2.
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(generator());
}

float range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    const float t = std::generate_canonical<float, 24>(generator());
    float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding in the line above can land just past the upper bound.
    return v > maxInclusive ? maxInclusive : v;
}

float value() { return range(0.0f, 1.0f); }

}  // namespace engine::Random
