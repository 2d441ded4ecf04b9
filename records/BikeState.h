#pragma once
// A fingerprint of the player's bike at this moment: the exact bits of every bike body's pose and
// velocity. Two rides that went the same way have the same fingerprint at the same step; the
// first step where they differ is where a playback left its recording.
#include <cstdint>

namespace records {

// 0 when there is no player bike.
std::uint64_t bikeStateHash();

}  // namespace records
