#include "scenes/builders/GarageBikes.h"

#include "scenes/builders/BikeTemplate.h"

namespace scenes {

std::vector<engine::Template> garageBikeTemplates(const GarageCatalogue& catalogue) {
    std::vector<engine::Template> out;
    for (int b = 0; b < static_cast<int>(catalogue.bikes.size()); ++b)
        out.push_back(bikeTemplate(catalogue.bikes[b].bike, fittedLook(catalogue, b), fittedPhysics(catalogue, b)));
    return out;
}

}  // namespace scenes
