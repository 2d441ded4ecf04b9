#pragma once
// BikeLook: the colours of a bike's fitted parts, as the garage catalogue gives them; an unset
// part keeps the bike file's own colour.
#include <optional>

#include "engine/core/MathTypes.h"

namespace scenes {

struct BikeLook {
    std::optional<engine::Color> body, engine, frontFork, rearFork, wheels;
};

}  // namespace scenes
