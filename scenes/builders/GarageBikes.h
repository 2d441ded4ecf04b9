#pragma once
// The store's bikes as ride templates.
#include <vector>

#include "engine/core/Template.h"
#include "scenes/readers/GarageCatalogue.h"

namespace scenes {

// One ride template per catalogue bike, in bike-number order, each wearing and riding with its
// fitted parts as the profile holds them now.
std::vector<engine::Template> garageBikeTemplates(const GarageCatalogue& catalogue);

}  // namespace scenes
