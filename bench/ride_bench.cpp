// Simulated seconds per CPU second of a whole ride on the ramp test track: the real bike and
// rider, physics, the controller and the cameras, headless.
#include <benchmark/benchmark.h>

#include <ctime>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "harness/RideRunner.h"

namespace {

double cpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void BM_RideRampSimulatedSecondsPerCpuSecond(benchmark::State& state) {
    engine::Debug::setEcho(false);
    engine::Prefs::Scope profile(engine::PrefStore::openInMemory());
    double simulated = 0, cpu = 0;
    int substeps = 0;
    for (auto _ : state) {
        engine::Engine engine;
        harness::RideOptions options;
        options.scene.level = "test/ramp";
        options.input = records::parseInputScript("throttle 3.6; throttle+back 1.6; throttle 4");
        const double start = cpuSeconds();
        const harness::RideReport report = harness::runRide(options);
        cpu += cpuSeconds() - start;
        simulated += report.simulated;
        substeps = engine::Physics::subSteps();
        benchmark::DoNotOptimize(report.distance);
    }
    state.counters["simulated_s_per_cpu_s"] = simulated / cpu;
    state.counters["substeps"] = substeps;
}
BENCHMARK(BM_RideRampSimulatedSecondsPerCpuSecond)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
