// The shipped garage catalogue and its bikes: the bounds the menu's grants rely on, the checks on
// a malformed file, the fitted look of a bike, and each catalogue bike riding the kicker.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "profile/ProfileKeys.h"
#include "scenes/builders/BikeTemplate.h"
#include "scenes/readers/AssetFile.h"
#include "scenes/builders/GarageBikes.h"
#include "scenes/readers/GarageCatalogue.h"
#include "tests/ride/RideFixture.h"

using namespace scenes;
using namespace harness;
using namespace records;
using engine::Color;
using engine::Prefs;

namespace {

// Walks the whole shipped catalogue. The size checks are ASSERTs because the lines after them
// index into the lists, so a short list ends the test there instead of being read past its end.
TEST(GarageCatalogue, ShipsFourBikesWithFourLevelsOfEachPartAndFreeStarts) {
    const GarageCatalogue& c = garageCatalogue();
    ASSERT_EQ(c.bikes.size(), 4u) << "the menu's grants cover bikes 0 to 3";
    EXPECT_EQ(c.bikes[0].price, 0) << "bike 0 is free";
    std::set<std::string> files;
    for (const CatalogueBike& b : c.bikes) {
        SCOPED_TRACE(b.name);
        // Bike file names go into a set, where duplicates collapse: two bikes sharing a file would
        // leave 3 entries and fail the count after the loop.
        files.insert(b.bike);
        for (const auto& levels : b.parts) {
            ASSERT_EQ(levels.size(), 4u) << "the menu's grants cover levels 0 to 3";
            EXPECT_EQ(levels[0].price, 0) << "level 0 comes with the bike";
            // Starts at 1 because each level is compared with the one below it. With level 0 at
            // price 0, a strict rise also means that levels 1 to 3 cost something; two equal
            // prices fail.
            for (std::size_t u = 1; u < levels.size(); ++u) EXPECT_GT(levels[u].price, levels[u - 1].price);
        }
    }
    EXPECT_EQ(files.size(), 4u) << "each bike rides its own bike file";
    EXPECT_GE(c.wheels.size(), 4u);
}

// Breaks one field of the shipped catalogue per case and expects the reader to throw an AssetError
// whose text contains the given words. Starting from the shipped file keeps the rest of each
// broken copy valid, so the refusal comes from the field under test.
TEST(GarageCatalogue, MalformedCataloguesAreRefusedNamingTheField) {
    engine::Debug::setEcho(false);
    const std::string good = AssetFile::load("garage/catalogue.json").root().dump();
    struct Case {
        const char* what;
        // Steps are separated by slashes, so the dots in a last step such as rider.hips.limit
        // belong to one key and do not lead into nested objects.
        const char* pointer;  // JSON pointer of the field to break
        nlohmann::json value;
        const char* expected;
    };
    // The forbidden part value is 1.5, inside the 0.2 to 5 range, so that case is refused for its
    // name and not its size. The factor of 40 is the reverse: an accepted name with a value above
    // 5.
    const Case cases[] = {
        {"a paid first bike", "/bikes/0/price", 100, "field 'bikes[0].price' must be 0"},
        {"a paid level 0", "/bikes/2/parts/engine/0/price", 50, "field 'bikes[2].parts.engine[0].price' must be 0"},
        {"a part changing a value no part may change", "/bikes/1/parts/frontFork/3/physics/rider.hips.limit", 1.5,
         "field 'bikes[1].parts.frontFork[3].physics.rider.hips.limit' is not a value a part can change"},
        {"a part's factor out of range", "/bikes/0/parts/engine/3/physics/drive.speed", 40,
         "field 'bikes[0].parts.engine[3].physics.drive.speed' must be a factor between 0.2 and 5"},
        {"a wheel set's factor that is not a number", "/wheels/2/physics/wheels.friction", "more",
         "wheels[2].physics.wheels.friction"},
        {"a paid first wheel set", "/wheels/0/price", 300, "field 'wheels[0].price' must be 0"},
        {"a fractional price", "/bikes/3/price", 10.5, "field 'bikes[3].price' must be a whole number"},
        {"three levels", "/bikes/1/parts/rearFork", nlohmann::json::array({}), "'bikes[1].parts.rearFork' must list exactly 4"},
        {"a missing name", "/bikes/2/name", "", "field 'bikes[2].name' is missing"},
    };
    for (const Case& c : cases) {
        // Parsed afresh for each case, so the damage done by one case does not carry over into the
        // next.
        nlohmann::json broken = nlohmann::json::parse(good);
        // Indexing a non-const json by pointer creates a key that is absent, so a case can add a
        // field as well as overwrite one.
        broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // Stays empty when the reader accepts the file, and the search below then finds nothing
        // and fails the case. An exception of another type is not caught here and fails the test
        // too.
        std::string error;
        try {
            readGarageCatalogue(AssetFile::parse("catalogue.json", broken.dump(2)));
        } catch (const AssetError& e) {
            error = e.what();
        }
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
    }
    // The control: the same text, unbroken, has to load. Without it, a reader that refused
    // everything for some other reason could go unnoticed.
    EXPECT_NO_THROW(readGarageCatalogue(AssetFile::parse("catalogue.json", good)));
}

TEST(GarageCatalogue, TheBikesDifferInHowTheyAreBuilt) {
    const GarageCatalogue& c = garageCatalogue();
    std::set<std::pair<float, float>> builds;  // wheelbase, wheel radius
    for (const CatalogueBike& b : c.bikes) {
        const BikeShape s = bikeShape(b.bike);
        // The second value is the wheel radius plus the body's x size, not the radius alone. Two
        // bikes count as the same build when both floats match exactly, which would leave fewer
        // than 4 entries.
        builds.insert({s.frontAxle.x - s.rearAxle.x, s.wheelRadius + s.bodySize.x});
    }
    EXPECT_EQ(builds.size(), 4u);
}

// Checks the look twice for bike 2, first on an empty store and then with levels saved, and
// finally builds the bike to see that the colours reach its renderers.
TEST(GarageCatalogue, TheFittedLookFollowsTheChosenPartsAndTheBestOwnedWheels) {
    auto store = engine::PrefStore::openInMemory();
    Prefs::Scope scope(store);
    const GarageCatalogue& c = garageCatalogue();
    BikeLook fresh = fittedLook(c, 2);
    // The colours are optionals, so both must be present before they are dereferenced below.
    ASSERT_TRUE(fresh.body && fresh.wheels);
    EXPECT_EQ(*fresh.body, c.bikes[2].parts[kBodyPart][0].color);
    EXPECT_EQ(*fresh.wheels, c.wheels[0].color);

    // The key carries the bike number, so these levels belong to bike 2. Each part gets a
    // different level, 3 for the body and 2 for the rear fork, so mixing up two parts would show
    // as a wrong colour.
    Prefs::setInt(ProfileKeys::bikeUpGradeBody(2), 3);
    Prefs::setInt(ProfileKeys::bikeUpgradeRareFork(2), 2);
    Prefs::setInt(ProfileKeys::bikeUpgradeEngine(2), 7);  // no such level: the file's own colour
    // Wheels are looked up by ownership, not by a fitted level: owning set 1 is enough to move the
    // look from set 0 to set 1.
    Prefs::setInt(ProfileKeys::wheelPurchased(1), 1);
    const BikeLook fitted = fittedLook(c, 2);
    EXPECT_EQ(*fitted.body, c.bikes[2].parts[kBodyPart][3].color);
    EXPECT_EQ(*fitted.rearFork, c.bikes[2].parts[kRearForkPart][2].color);
    EXPECT_FALSE(fitted.engine.has_value());
    EXPECT_EQ(*fitted.wheels, c.wheels[1].color);

    // The ridden bike wears it.
    engine::Engine e;
    engine::GameObject* bike = bikeTemplate(c.bikes[2].bike, fitted).instantiate({0, 0, 0}, engine::Quaternion::identity());
    auto colorOf = [&](const char* path) {
        return bike->transform()->find(path)->gameObject()->getComponent<engine::MeshRenderer>()->color();
    };
    EXPECT_EQ(colorOf("body/tank"), *fitted.body);
    EXPECT_EQ(colorOf("rearFork"), *fitted.rearFork);
    EXPECT_EQ(colorOf("frontWheel/tyre"), *fitted.wheels);
}

TEST(GarageCatalogue, EachBikeNumberHasItsOwnRideTemplate) {
    auto store = engine::PrefStore::openInMemory();
    Prefs::Scope scope(store);
    const GarageCatalogue& c = garageCatalogue();
    // One bike gets a fitted body and the others stay at level 0, so a template built with another
    // bike's parts shows up in the tank colour.
    Prefs::setInt(ProfileKeys::bikeUpGradeBody(3), 2);
    engine::Engine e;
    const std::vector<engine::Template> templates = garageBikeTemplates(c);
    ASSERT_EQ(templates.size(), c.bikes.size());
    for (int b = 0; b < static_cast<int>(templates.size()); ++b) {
        SCOPED_TRACE(b);
        // No frame is run in this test, so the wheels still stand where the template put them.
        // That is why the wheelbase can be compared to within 1e-4.
        engine::GameObject* bike = templates[b].instantiate({0, 0, 0}, engine::Quaternion::identity());
        const BikeShape s = bikeShape(c.bikes[b].bike);
        const float wheelbase = bike->transform()->find("frontWheel")->position().x -
                                bike->transform()->find("rearWheel")->position().x;
        EXPECT_NEAR(wheelbase, s.frontAxle.x - s.rearAxle.x, 1e-4f) << "built from its own bike file";
        const Color tank = bike->transform()->find("body/tank")->gameObject()->getComponent<engine::MeshRenderer>()->color();
        EXPECT_EQ(tank, c.bikes[b].parts[kBodyPart][b == 3 ? 2 : 0].color);
    }
}

// Number 3 is the last valid one and maps to its own file; -1 and 4 lie just outside either end
// and fall back to bike 0.
TEST(GarageCatalogue, ABikeNumberOutsideTheCatalogueRidesBikeZero) {
    const GarageCatalogue& c = garageCatalogue();
    EXPECT_EQ(bikeFileOf(c, 3), c.bikes[3].bike);
    EXPECT_EQ(bikeFileOf(c, -1), c.bikes[0].bike);
    EXPECT_EQ(bikeFileOf(c, 4), c.bikes[0].bike);
}

// Each catalogue bike, on the ramp: throttle up to the lip, lean back off it, catch the turn with
// a short lean forward before the 3 m drop, then ride on. The cub, slowest off the line, reaches
// the lip later than the others; the raptor, quick off the line, leaves it a little later so its
// turn comes round over the landing.
class GarageBikesRide : public RideFixture {};

TEST_F(GarageBikesRide, EveryCatalogueBikeReachesSpeedFlipsAndLands) {
    // Seconds of throttle before the lean back. The rest of the script adds 3.6 s, so the cub
    // rides for 7.6 s, the raptor for 7.2 s and the others for 6.9 s.
    const auto leadIn = [](const std::string& bike) { return bike == "cub" ? "4" : bike == "raptor" ? "3.6" : "3.3"; };
    for (const CatalogueBike& b : garageCatalogue().bikes) {
        SCOPED_TRACE(b.bike);
        RideOptions options;
        options.scene.level = "test/ramp";
        options.scene.bike = b.bike;
        options.input = parseInputScript(std::string("throttle ") + leadIn(b.bike) +
                                         "; throttle+back 0.6; none 0.2; forward 0.2; none 0.6; throttle 2");
        const RideReport r = runRide(options);
        EXPECT_FALSE(r.sawNaN);
        EXPECT_GE(r.backFlips, 1) << "leaning back off the lip turns a back flip";
        // Timeout is the good ending here: the ride lasted until its time ran out. Any other
        // outcome fails, and the crash cause is printed with it.
        EXPECT_EQ(r.outcome, "timeout") << "lands and rides on without the rider touching down: " << r.crashCause;
        EXPECT_GT(r.distance, 80) << "throttle brings it up to speed";
    }
}

}  // namespace
