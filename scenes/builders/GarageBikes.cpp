#include "scenes/builders/GarageBikes.h"

#include "engine/core/Debug.h"
#include "scenes/builders/BikeTemplate.h"

namespace scenes {

std::vector<engine::Template> garageBikeTemplates(const GarageCatalogue& catalogue) {
    // Wheel sets are shared: whichever bike rides, it rides on this set.
    if (const int set = fittedWheelSet(catalogue); set >= 0)
        engine::Debug::log("Fitted wheels: " + catalogue.wheels[set].name);
    std::vector<engine::Template> out;
    for (int b = 0; b < static_cast<int>(catalogue.bikes.size()); ++b)
        out.push_back(bikeTemplate(catalogue.bikes[b].bike, fittedLook(catalogue, b), fittedPhysics(catalogue, b)));
    return out;
}

}  // namespace scenes
