// The race builds the bike selected in the store, wearing the parts fitted to it.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "garage/BikeUI.h"
#include "profile/ProfileKeys.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/builders/BikeTemplate.h"
#include "scenes/readers/GarageCatalogue.h"
#include "tests/ride/RideFixture.h"

using namespace engine;

namespace {

class GarageRaceBike : public RideFixture {
protected:
    // A short ride with no bike named, as the menu starts one; the ridden bike afterwards.
    Motorcycle_Controller* rideSelected(int selected) {
        // Has to be set before the ride starts, since the race reads the selection when it builds
        // the bike.
        BikeUI::selectedBike = selected;
        harness::RideOptions options;
        options.scene.level = "test/flat";
        // The options name a bike by default, and a named bike wins over the selection, so the
        // name is cleared to let the selection decide.
        options.scene.bike.clear();
        options.input = records::parseInputScript("throttle 0.5");
        harness::runRide(options);
        // Can be null if no bike was built, so callers check it before use.
        return Motorcycle_Controller::instance.get();
    }
};

TEST_F(GarageRaceBike, TheSelectedBikeIsTheOneTheRaceBuilds) {
    const scenes::GarageCatalogue& catalogue = scenes::garageCatalogue();
    // Fits bike 2 alone; bikes 0 and 3 must still show body level 0.
    Prefs::setInt(ProfileKeys::bikeUpGradeBody(2), 3);
    // Bike 0 comes after bike 2, so a ride that kept the previous bike or its fitted body would
    // fail on the second pass.
    for (int selected : {2, 0, 3}) {
        SCOPED_TRACE(selected);
        Motorcycle_Controller* bike = rideSelected(selected);
        ASSERT_NE(bike, nullptr);
        const scenes::BikeShape shape = scenes::bikeShape(catalogue.bikes[selected].bike);
        // Measured as a distance rather than a difference in x, so a pitched bike gives the same
        // length. The bike has been ridden for half a second, hence the looser 0.015 tolerance.
        const float wheelbase = (bike->frontWheel->transform()->position() - bike->rearWheel->transform()->position()).magnitude();
        EXPECT_NEAR(wheelbase, shape.frontAxle.x - shape.rearAxle.x, 0.015f) << "built from the selected bike's file";
        const Color tank = bike->body->transform()->find("tank")->gameObject()->getComponent<MeshRenderer>()->color();
        EXPECT_EQ(tank, catalogue.bikes[selected].parts[scenes::kBodyPart][selected == 2 ? 3 : 0].color)
            << "wearing its fitted body";
    }
}

// The reverse of the test above: scene.bike keeps its default here, so the stored selection of 3
// must have no effect.
TEST_F(GarageRaceBike, ANamedBikeRidesWhateverIsSelected) {
    BikeUI::selectedBike = 3;
    harness::RideOptions options;
    options.scene.level = "test/flat";
    options.input = records::parseInputScript("throttle 0.5");  // the default bike: the test bike
    harness::runRide(options);
    Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    ASSERT_NE(bike, nullptr);
    const scenes::BikeShape trial = scenes::bikeShape("trial");
    const float wheelbase = (bike->frontWheel->transform()->position() - bike->rearWheel->transform()->position()).magnitude();
    EXPECT_NEAR(wheelbase, trial.frontAxle.x - trial.rearAxle.x, 0.015f);
    const Color tank = bike->body->transform()->find("tank")->gameObject()->getComponent<MeshRenderer>()->color();
    // Compared with the colour in the bike's own file, since a named bike wears no catalogue
    // parts.
    EXPECT_EQ(tank, trial.bodyColor);
}

}  // namespace
