// The store bikes as the race builds them, stock and with the best part of a kind fitted, ridden
// headless on test/flat: a 10 s throttle ride (top speed, 0-15 m/s, distance) and six seconds of
// throttle then the rear brake (braking distance). The figures are counters; the time is the
// cost of the rides.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "garage/BikeUI.h"
#include "harness/RideRunner.h"
#include "profile/ProfileKeys.h"
#include "records/RideInputScript.h"
#include "ride/Motorcycle_Controller.h"
#include "scenes/readers/GarageCatalogue.h"

namespace {

using namespace engine;

enum Fitted { Stock, BestEngine, BestFrame, BestWheels };

void fit(int bike, Fitted f) {
    const int best = static_cast<int>(scenes::garageCatalogue().wheels.size()) - 1;
    if (f == BestEngine) Prefs::setInt(ProfileKeys::bikeUpgradeEngine(bike), 3);
    if (f == BestFrame) Prefs::setInt(ProfileKeys::bikeUpGradeBody(bike), 3);
    if (f == BestWheels) Prefs::setInt(ProfileKeys::wheelPurchased(best), 1);
}

struct Sampled {
    float top = 0, zeroTo15 = 0, brakeStartX = 0, stoppedX = 0;
    bool stopped = false;
};

harness::RideReport rideStoreBike(int bike, const char* input, Sampled& s, float brakeFrom) {
    BikeUI::selectedBike = bike;
    harness::RideOptions options;
    options.scene.level = "test/flat";
    options.scene.bike.clear();
    options.input = records::parseInputScript(input);
    options.afterFrame = [&s, brakeFrom](long long steps) {
        const Motorcycle_Controller* c = Motorcycle_Controller::instance.get();
        if (!c || !c->body) return;
        const float t = static_cast<float>(steps) * Time::fixedDeltaTime();
        const float v = c->body->velocity().x, x = c->body->position().x;
        s.top = std::max(s.top, v);
        if (v >= 15 && s.zeroTo15 == 0) s.zeroTo15 = t;
        if (brakeFrom > 0 && t <= brakeFrom) s.brakeStartX = x;
        if (brakeFrom > 0 && t > brakeFrom && !s.stopped && std::fabs(v) < 0.3f) {
            s.stopped = true;
            s.stoppedX = x;
        }
    };
    const harness::RideReport r = harness::runRide(options);
    BikeUI::selectedBike = 0;
    return r;
}

void BM_StoreBikeRide(benchmark::State& state) {
    Debug::setEcho(false);
    const int bike = static_cast<int>(state.range(0));
    const Fitted fitted = static_cast<Fitted>(state.range(1));
    Sampled run, stop;
    float distance = 0;
    for (auto _ : state) {
        Prefs::Scope profile(PrefStore::openInMemory());
        fit(bike, fitted);
        Engine engine;
        run = {};
        distance = rideStoreBike(bike, "throttle 10", run, 0).distance;
        stop = {};
        rideStoreBike(bike, "throttle 6; brake 8", stop, 6);
    }
    state.counters["distance_10s_m"] = distance;
    state.counters["top_m_per_s"] = run.top;
    state.counters["zero_to_15_s"] = run.zeroTo15;
    state.counters["braking_m"] = stop.stopped ? stop.stoppedX - stop.brakeStartX : -1;
}
// Arguments: store bike 0-3; 0 stock, 1 best engine, 2 best frame, 3 best wheel set.
BENCHMARK(BM_StoreBikeRide)->ArgsProduct({{0, 1, 2, 3}, {0, 1, 2, 3}})->ArgNames({"bike", "fitted"})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
