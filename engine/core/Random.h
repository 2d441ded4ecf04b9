#pragma once
// Game randomness: one seedable generator for the whole program.
#include <cstdint>

namespace engine::Random {

void seed(std::uint32_t value);
// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
int range(int minInclusive, int maxExclusive);
// Float in [minInclusive, maxInclusive].
float range(float minInclusive, float maxInclusive);
// Float in [0, 1].
float value();

}  // namespace engine::Random
