#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "garage/BikeUI.h"
#include "profile/ProfileKeys.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/readers/GarageCatalogue.h"
#include "tests/ride/RideFixture.h"

using namespace engine;
using namespace harness;
using namespace records;
using namespace scenes;

namespace {

// What a bike does on test/flat with the throttle held for 10 s (or the controls given).
struct Measured {
    float topSpeed = 0, zeroTo15 = 99, distance = 0;
    float brakeFromX = 0, stoppedX = -1;  // where the brake went on (after six seconds) and where the bike stood
};

class GarageStats : public RideFixture {
protected:
    static constexpr float kBrakeAfter = 6;  // s of throttle before the brake in a braking ride

    // Rides store bike `bike` as the race builds it: with the parts the profile has fitted.
    Measured measure(int bike, const char* input = "throttle 10") {
        BikeUI::selectedBike = bike;
        RideOptions options;
        options.scene.level = "test/flat";
        options.scene.bike.clear();
        options.input = parseInputScript(input);
        Measured m;
        options.afterFrame = [&m](long long steps) {
            const Motorcycle_Controller* c = Motorcycle_Controller::instance.get();
            if (!c || !c->body) return;
            const float v = c->body->velocity().x, x = c->body->position().x;
            const float t = static_cast<float>(steps) * Time::fixedDeltaTime();
            m.topSpeed = std::max(m.topSpeed, v);
            if (v >= 15 && m.zeroTo15 > 90) m.zeroTo15 = t;
            if (t <= kBrakeAfter) m.brakeFromX = x;
            if (t > kBrakeAfter && m.stoppedX < 0 && std::fabs(v) < 0.3f) m.stoppedX = x;
        };
        m.distance = runRide(options).distance;
        BikeUI::selectedBike = 0;
        return m;
    }
};

TEST_F(GarageStats, TheStoreBarsShowWhatEachBikeDoes) {
    const GarageCatalogue& c = garageCatalogue();
    std::vector<Measured> rides;
    for (int b = 0; b < static_cast<int>(c.bikes.size()); ++b) {
        const CatalogueBike& bike = c.bikes[b];
        const Measured m = measure(b);
        rides.push_back(m);
        std::printf("%-10s top %.1f m/s (worked out %.1f), 0-15 %.2f s (%.2f), 10 s %.1f m; bars %.2f %.2f %.2f\n",
                    bike.name.c_str(), m.topSpeed, bike.stats.topSpeed, m.zeroTo15, bike.stats.zeroTo15, m.distance,
                    bike.balance, bike.accelration, bike.topSpeed);
        EXPECT_NEAR(bike.stats.topSpeed, m.topSpeed, 0.08f * m.topSpeed) << bike.name << ": the top speed it promises";
        EXPECT_NEAR(bike.stats.zeroTo15, m.zeroTo15, 0.3f * m.zeroTo15) << bike.name << ": the 0-15 m/s time";
    }
    // A bike with a fuller speed bar really is faster, and one with a fuller acceleration bar
    // really gets to 15 m/s sooner, where the rides differ by more than a few %.
    for (std::size_t i = 0; i < rides.size(); ++i)
        for (std::size_t j = 0; j < rides.size(); ++j) {
            if (rides[i].topSpeed > 1.03f * rides[j].topSpeed) {
                EXPECT_GT(c.bikes[i].topSpeed, c.bikes[j].topSpeed) << c.bikes[i].name << " is faster than " << c.bikes[j].name;
            }
            if (rides[i].zeroTo15 < 0.95f * rides[j].zeroTo15) {
                EXPECT_GT(c.bikes[i].accelration, c.bikes[j].accelration)
                    << c.bikes[i].name << " gets to 15 m/s sooner than " << c.bikes[j].name;
            }
        }
    // A dearer bike is faster and goes further in ten seconds than the one before it in the store.
    for (std::size_t i = 1; i < rides.size(); ++i) {
        EXPECT_GT(c.bikes[i].price, c.bikes[i - 1].price);
        EXPECT_GT(rides[i].topSpeed, rides[i - 1].topSpeed) << c.bikes[i].name << " against " << c.bikes[i - 1].name;
        EXPECT_GT(rides[i].distance, rides[i - 1].distance) << c.bikes[i].name << " against " << c.bikes[i - 1].name;
    }
}

// Fitted parts change the ride, and their bars move the way the ride does: the best engine is
// faster on every bike; the best frame makes the bike lighter, which gets it to 15 m/s no
// sooner when the tyre's grip is what holds it back, and its bar says no more than that.
TEST_F(GarageStats, AFittedPartChangesTheRideAsItsBarsSay) {
    const GarageCatalogue& c = garageCatalogue();
    for (int b = 0; b < static_cast<int>(c.bikes.size()); ++b) {
        const CatalogueBike& bike = c.bikes[b];
        Prefs::Scope fresh(PrefStore::openInMemory());
        const Measured stock = measure(b);
        Prefs::setInt(ProfileKeys::bikeUpgradeEngine(b), 3);
        const Measured engine = measure(b);
        Prefs::setInt(ProfileKeys::bikeUpgradeEngine(b), 0);
        Prefs::setInt(ProfileKeys::bikeUpGradeBody(b), 3);
        const Measured frame = measure(b);
        const CataloguePart& works = bike.parts[kEnginePart][3];
        const CataloguePart& light = bike.parts[kBodyPart][3];
        std::printf("%-10s stock %.1f m/s %.2f s %.1f m | %s %.1f m/s %.2f s %.1f m | %s %.1f m/s %.2f s\n",
                    bike.name.c_str(), stock.topSpeed, stock.zeroTo15, stock.distance, works.name.c_str(),
                    engine.topSpeed, engine.zeroTo15, engine.distance, light.name.c_str(), frame.topSpeed, frame.zeroTo15);
        EXPECT_GT(engine.topSpeed, 1.05f * stock.topSpeed) << bike.name << ": the " << works.name << " is faster";
        EXPECT_GT(engine.distance, stock.distance + 5) << bike.name;
        EXPECT_GT(works.speed, bike.parts[kEnginePart][0].speed + 0.05f) << bike.name << ": and its speed bar says so";
        const float accelChange = light.accelration - bike.parts[kBodyPart][0].accelration;
        if (frame.zeroTo15 < 0.95f * stock.zeroTo15) {
            EXPECT_GT(accelChange, 0) << bike.name << ": the " << light.name << " gets to 15 m/s sooner";
        } else {
            EXPECT_LT(std::abs(accelChange), 0.03f) << bike.name << ": the " << light.name << " is no quicker, nor is its bar";
        }
    }
}

// Wheel sets are shared and have no chosen key: the race builds the bike on the best set owned.
// Grippier tyres put more of the drive on the ground, and their bars say so: a set whose ride
// gets to 15 m/s sooner has a fuller acceleration bar on that bike.
TEST_F(GarageStats, TheBestWheelSetOwnedChangesTheRideAsItsBarsSay) {
    const GarageCatalogue& c = garageCatalogue();
    const int best = static_cast<int>(c.wheels.size()) - 1;
    for (int b = 0; b < static_cast<int>(c.bikes.size()); ++b) {
        const CatalogueBike& bike = c.bikes[b];
        Prefs::Scope fresh(PrefStore::openInMemory());
        const Measured stock = measure(b);
        Prefs::setInt(ProfileKeys::wheelPurchased(best), 1);
        const Measured fitted = measure(b);
        std::printf("%-10s stock wheels %.2f s to 15 m/s, %.1f m | %s %.2f s, %.1f m; accel bars %.3f -> %.3f\n",
                    bike.name.c_str(), stock.zeroTo15, stock.distance, c.wheels[best].name.c_str(), fitted.zeroTo15,
                    fitted.distance, bike.wheelBars[0].accelration, bike.wheelBars[best].accelration);
        EXPECT_LT(fitted.zeroTo15, 0.97f * stock.zeroTo15) << bike.name << ": the " << c.wheels[best].name << " grip";
        EXPECT_GT(bike.wheelBars[best].accelration, bike.wheelBars[0].accelration + 0.02f)
            << bike.name << ": and the acceleration bar says so";
    }
}

// The rear brake stops every store bike from top speed in about 35 m, stock or with the
// strongest engine, the lightest frame or the grippiest wheels: a faster engine or a lighter
// frame comes with a matching brake.
TEST_F(GarageStats, EveryFittedBikeStopsFromTopSpeedInAbout35Metres) {
    const GarageCatalogue& c = garageCatalogue();
    const int best = static_cast<int>(c.wheels.size()) - 1;
    enum Fitted { Stock, WorksEngine, WorksFrame, BestWheels };
    for (int b = 0; b < static_cast<int>(c.bikes.size()); ++b)
        for (Fitted f : {Stock, WorksEngine, WorksFrame, BestWheels}) {
            Prefs::Scope fresh(PrefStore::openInMemory());
            if (f == WorksEngine) Prefs::setInt(ProfileKeys::bikeUpgradeEngine(b), 3);
            if (f == WorksFrame) Prefs::setInt(ProfileKeys::bikeUpGradeBody(b), 3);
            if (f == BestWheels) Prefs::setInt(ProfileKeys::wheelPurchased(best), 1);
            const Measured m = measure(b, "throttle 6; brake 8");
            SCOPED_TRACE(c.bikes[b].name + " fitted " + std::to_string(f));
            EXPECT_GT(m.topSpeed, 15) << "six seconds of throttle reach riding speed";
            ASSERT_GE(m.stoppedX, 0) << "the held brake stops the bike";
            EXPECT_LT(m.stoppedX - m.brakeFromX, 37) << "braking distance from " << m.topSpeed << " m/s";
        }
}

}  // namespace
