#pragma once
// Which wheel set a bike rides on. Wheel sets are shared by every bike and have no chosen-set
// key: a bike wears the best set owned, the highest-numbered one whose "Wheel<n>Purchased" key
// holds 1 or that costs nothing. The garage shows it and the race builds the bike with it.
#include <cstdint>
#include <vector>

namespace FittedWheels {

// `prices` are the catalogue prices of the wheel sets, by set number. -1 when none is owned.
int fittedSet(const std::vector<std::int32_t>& prices);

}  // namespace FittedWheels
