// How the bikes handle, ridden headless with scripted controls on the test tracks: short lean
// taps never loop a bike over, the engine brakes when the throttle is let go, the rear brake
// stops the bike in a short distance, and flips can be landed off a 1 m kicker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "records/RideInputScript.h"
#include "ride/Motorcycle_Controller.h"
#include "tests/ride/RideFixture.h"

using namespace engine;

namespace {

// The bike's state after every ridden step.
struct Sample {
    float seconds, x, y, speed, tilt;  // tilt: degrees from level, either way
};

struct Ridden {
    harness::RideReport report;
    std::vector<Sample> samples;

    // The first sample at or after `seconds`.
    const Sample& at(float seconds) const {
        for (const Sample& s : samples)
            if (s.seconds >= seconds - 1e-4f) return s;
        return samples.back();
    }
    float worstTilt() const {
        float w = 0;
        for (const Sample& s : samples) w = std::max(w, s.tilt);
        return w;
    }
};

class RideHandling : public RideFixture {
protected:
    Ridden rideBike(const std::string& bike, const std::string& level, const std::string& input) {
        Ridden r;
        harness::RideOptions options = shortRide(bike, level, input);
        options.afterFrame = [&r](long long steps) {
            const Motorcycle_Controller* c = Motorcycle_Controller::instance.get();
            if (!c || !c->body) return;
            const float tilt = std::fabs(Mathf::deltaAngle(0, c->body->transform()->eulerAngles().z));
            r.samples.push_back({static_cast<float>(steps) * Time::fixedDeltaTime(), c->body->position().x,
                                 c->body->position().y, c->body->velocity().x, tilt});
        };
        r.report = harness::runRide(options);
        return r;
    }
};

const char* const kBikes[] = {"trial", "cub", "scrambler", "enduro", "raptor"};

TEST_F(RideHandling, AShortLeanTapNeverLoopsABikeOnFlatGround) {
    struct Tap {
        float leadIn;  // seconds of throttle before the tap: from a standstill up to riding speed
        const char* lean;
    } taps[] = {{0, "back"}, {0, "forward"}, {1, "back"}, {2.5f, "back"}, {2.5f, "forward"}, {5, "back"}};
    for (const char* bike : kBikes)
        for (const Tap& t : taps) {
            std::string input = t.leadIn > 0 ? "throttle " + std::to_string(t.leadIn) + "; " : "";
            input += std::string("throttle+") + t.lean + " 0.5; throttle 4";
            const Ridden r = rideBike(bike, "test/flat", input);
            EXPECT_NE(r.report.outcome, "crashed") << bike << ": " << input << ": " << r.report.crashCause;
            EXPECT_LT(r.worstTilt(), 60) << bike << ": " << input;
        }
}

// Leaning back with the throttle held lifts the front and holds it up, from a standstill and at
// riding speed (after two seconds of throttle): the nose stays between 20 and 60 degrees for two
// seconds and more, and the bike rides on when the lean is let go. Throttle alone never stands a
// bike up for long.
TEST_F(RideHandling, AHeldLeanBackWheeliesForTwoSecondsWithoutLooping) {
    for (const char* bike : kBikes)
        for (const float leadIn : {0.0f, 2.0f}) {
            const std::string input = (leadIn > 0 ? "throttle " + std::to_string(static_cast<int>(leadIn)) + "; " : std::string()) +
                                      "throttle+back 5; throttle 2";
            const Ridden r = rideBike(bike, "test/flat", input);
            EXPECT_EQ(r.report.outcome, "timeout") << bike << ": " << input << ": " << r.report.crashCause;
            EXPECT_LT(r.worstTilt(), 60) << bike << ": " << input << ": the front never goes past the balance point";
            float longest = 0, since = -1;
            for (const Sample& s : r.samples) {
                const bool up = s.tilt > 20 && s.tilt < 60;
                if (up && since < 0) since = s.seconds;
                if (!up) since = -1;
                if (since >= 0) longest = std::max(longest, s.seconds - since);
            }
            std::printf("%-10s %-32s wheelie %.2f s, nose up to %.0f deg\n", bike, input.c_str(), longest, r.worstTilt());
            EXPECT_GT(longest, 2.0f) << bike << ": " << input << ": seconds of wheelie";
            if (leadIn > 0) {
                EXPECT_GT(r.at(leadIn).speed, 10) << bike << ": " << input << ": riding speed";
            }
            EXPECT_LT(r.at(leadIn + 7).tilt, 10) << bike << ": " << input << ": the front comes down once the lean is let go";
        }
    for (const char* bike : kBikes) {
        const Ridden t = rideBike(bike, "test/flat", "throttle 10");
        int up = 0;
        for (const Sample& s : t.samples) up += s.tilt > 20;
        EXPECT_LT(up * Time::fixedDeltaTime(), 1.0f) << bike << ": seconds nose-up on plain throttle";
        EXPECT_GT(t.at(10).speed, 15) << bike;
    }
}

TEST_F(RideHandling, LettingGoOfTheThrottleBrakesWithTheEngine) {
    for (const char* bike : kBikes) {
        const Ridden r = rideBike(bike, "test/flat", "throttle 6; none 4");
        const float top = r.at(6).speed;
        EXPECT_GT(top, 15) << bike << ": six seconds of throttle reach riding speed";
        EXPECT_LT(r.at(10).speed, 0.55f * top) << bike << ": four seconds after letting go it rides at about half speed";
        EXPECT_GT(r.at(10).speed, 0.2f * top) << bike << ": it rolls on, it does not stop dead";
    }
}

TEST_F(RideHandling, TheRearBrakeStopsTheBikeFromTopSpeedWithin35Metres) {
    for (const char* bike : kBikes) {
        const Ridden r = rideBike(bike, "test/flat", "throttle 6; brake 6");
        EXPECT_NE(r.report.outcome, "crashed") << bike << ": " << r.report.crashCause;
        const Sample& start = r.at(6);
        EXPECT_GT(start.speed, 15) << bike;
        const auto stopped = std::find_if(r.samples.begin(), r.samples.end(),
                                          [&](const Sample& s) { return s.seconds > 6 && std::fabs(s.speed) < 0.3f; });
        ASSERT_NE(stopped, r.samples.end()) << bike << ": the held brake stops the bike";
        EXPECT_LT(stopped->x - start.x, 36) << bike << ": braking distance from " << start.speed << " m/s";
    }
}

TEST_F(RideHandling, BackAndFrontFlipsLandOffAOneMetreKicker) {
    // Throttle up to the kicker's lip, hold the lean through the air, let go to land.
    struct Flip {
        const char* bike;
        const char* input;
        bool back;
    } flips[] = {
        {"trial", "throttle 3.6; throttle+back 0.8; none 3", true},
        {"trial", "throttle 3.6; throttle+forward 0.8; none 3", false},
    };
    for (const Flip& f : flips) {
        const Ridden r = rideBike(f.bike, "test/kicker", f.input);
        EXPECT_EQ(r.report.outcome, "timeout") << f.bike << ": " << f.input << ": lands and rides on: " << r.report.crashCause;
        EXPECT_EQ(f.back ? r.report.backFlips : r.report.frontFlips, 1) << f.bike << ": " << f.input;
        EXPECT_EQ(f.back ? r.report.frontFlips : r.report.backFlips, 0) << f.bike << ": " << f.input;
    }
}

// test/bumps end to end on the trial bike: a bump, logs, a high hump, a kicker to a landing
// ramp and more logs, ridden on the throttle with the rider leaning back over each obstacle and
// forward after it. The forks and swingarm take the first 0.35 m bump at full throttle without
// throwing the frame a metre up.
TEST_F(RideHandling, TheTrialBikeRidesOverTheBumpsToTheFinish) {
    const Ridden r = rideBike("trial", "test/bumps",
        "throttle+back 0.3; throttle 2.7; throttle+back 0.6; throttle 0.6; throttle+back 0.9; "
        "throttle+forward 0.3; throttle+back 0.9; throttle 4.5; throttle+back 1.2; throttle 0.3; "
        "throttle+forward 0.6; throttle+back 1.5; throttle 0.3");
    EXPECT_EQ(r.report.outcome, "finished") << r.report.crashCause << " at " << r.samples.back().x << " m";
    EXPECT_FALSE(r.report.sawNaN);

    const Ridden fast = rideBike("trial", "test/bumps", "throttle 2.6");
    const float rideHeight = fast.at(1).y;
    float highest = rideHeight;
    for (const Sample& s : fast.samples)
        if (s.x > 18 && s.x < 30) highest = std::max(highest, s.y);
    EXPECT_GT(fast.at(2).speed, 15) << "the bump is met at riding speed";
    EXPECT_LT(highest - rideHeight, 1.0f) << "metres the first bump throws the frame up";
}

}  // namespace
