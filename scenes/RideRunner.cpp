/*
 * Runs a whole ride in one blocking call: it loads the scene, ticks the engine by a fixed frame
 * time with scripted input, and measures the bike after each tick. The loop ends on a finish, the
 * end of the script, a broken pose, or some time after a crash. Crash and finish are read from
 * static flags of the ride classes, and flips from running counters, so one ride at a time can be
 * measured.
 */
#include "scenes/RideRunner.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "race/GameController1.h"
#include "ride/BodyTrigger.h"
#include "ride/Motorcycle_Controller.h"

using namespace engine;

namespace scenes {

std::string RideReport::toJson() const {
    nlohmann::json j;
    j["outcome"] = outcome;
    // Widened to double before rounding so the JSON shows short decimals: 12.3456 becomes 1235 /
    // 100 = 12.35. The joint gap keeps three places, which is millimetres.
    j["seconds"] = std::round(static_cast<double>(seconds) * 100) / 100;
    j["distance"] = std::round(static_cast<double>(distance) * 100) / 100;
    j["frontFlips"] = frontFlips;
    j["backFlips"] = backFlips;
    if (outcome == "crashed") j["crashCause"] = crashCause;
    j["maxJointGap"] = std::round(static_cast<double>(maxJointGap) * 1000) / 1000;
    return j.dump();
}

namespace {

bool finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

RideReport runRide(const RideOptions& options) {
    Engine& engine = Engine::current();
    // A headless ride is silent; the null output still keeps clip time.
    Audio::system().open(AudioBackendKind::Null);
    // The build entry outlives this call: a restart reloads the scene with it.
    auto objects = std::make_shared<RideSceneObjects>();
    SceneManager::clearBuild();
    SceneManager::addToBuild("Gameplay", [scene = options.scene, objects] { *objects = buildRideScene(scene); });
    SceneManager::loadScene(0);
    // Loading takes effect during a tick, so the bike pointer is valid only after this one. This
    // frame is not counted in the ride's time.
    engine.tick(options.frameSeconds);  // builds the scene
    if (!objects->bike) throw std::runtime_error("the bike could not be built");
    // Runs before the start position and flip counts are read, so whatever it changes belongs to
    // the baseline and not to the ride.
    if (options.afterBuild) options.afterBuild();

    Motorcycle_Controller* bike = objects->bike->getComponent<Motorcycle_Controller>();
    const Ref<Rigidbody> body = bike->body;
    const float startX = body ? body->position().x : 0;
    const int front0 = GameController1::FrontFlips();
    const int back0 = GameController1::BackFlips();

    InputSystem& input = Input::system();
    // The script starts at the present engine time, so the building frame uses up none of its
    // input.
    ScriptedRideInput script(options.input, Time::time());
    input.addSource(&script);
    RideReport report;
    float t = 0;
    const float endAt = totalSeconds(options.input);
    float crashAt = -1;
    const Ref<Rigidbody> wheels[] = {bike->frontWheel, bike->rearWheel};
    const Ref<Rigidbody> forks[] = {bike->frontFork, bike->rearFork};
    // Wheel positions at rest, in each fork's own space. Measured this way, moving or turning the
    // whole bike adds no drift; only a wheel shifting against its fork does.
    Vector3 restGap[2];
    for (int i = 0; i < 2; ++i)
        restGap[i] = forks[i] && wheels[i] ? forks[i]->transform()->inverseTransformPoint(wheels[i]->position()) : Vector3{};

    while (true) {
        engine.tick(options.frameSeconds);
        t += options.frameSeconds;

        for (int i = 0; i < 2; ++i) {
            if (!forks[i] || !wheels[i]) continue;
            const Vector3 gap = forks[i]->transform()->inverseTransformPoint(wheels[i]->position()) - restGap[i];
            report.maxJointGap = std::max(report.maxJointGap, gap.magnitude());
        }
        for (const auto* rbRef : {&bike->body, &bike->frontWheel, &bike->rearWheel})
            if (*rbRef && !finite((*rbRef)->position())) report.sawNaN = true;

        // Taken once, on the first crashed frame. The held inputs are released so the script stops
        // driving during the time run on after the crash.
        if (crashAt < 0 && Motorcycle_Controller::crash) {
            crashAt = t;
            script.release(input);
        }
        // Crash at 3.0 with 2.0 seconds after it: the loop stops near 5.0, with seconds 3.0 and
        // simulated about 5.0. Once crashed, neither a finish nor the end of the script can stop
        // the ride.
        if (crashAt >= 0 && t >= crashAt + options.afterCrashSeconds) break;
        if (crashAt < 0 && BodyTrigger::finish) break;
        // The small margin absorbs rounding in the summed frame times, which could otherwise cost
        // one extra frame.
        if (crashAt < 0 && t >= endAt - 1e-4f) break;
        if (report.sawNaN) break;
    }
    script.release(input);
    // The script is a local object, so the input system must let go of it before this function
    // returns.
    input.removeSource(&script);
    report.simulated = t;

    if (crashAt >= 0) {
        report.outcome = "crashed";
        report.seconds = crashAt;
        report.crashCause = BodyTrigger::lastCrashCause;
    } else {
        // A stop on a broken pose has no outcome of its own, so callers should check sawNaN as
        // well.
        report.outcome = BodyTrigger::finish ? "finished" : "timeout";
        report.seconds = t;
    }
    report.distance = body ? body->position().x - startX : 0;
    report.frontFlips = GameController1::FrontFlips() - front0;
    report.backFlips = GameController1::BackFlips() - back0;
    return report;
}

}  // namespace scenes
